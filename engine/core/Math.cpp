#include "engine/core/Math.h"

namespace vx {

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 n = axis.Normalized();
    float h = deg * DEG2RAD * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // Applied z first, then x, then y: q = qy * qx * qz.
    Quaternion qx = AngleAxis(xDeg, {1, 0, 0});
    Quaternion qy = AngleAxis(yDeg, {0, 1, 0});
    Quaternion qz = AngleAxis(zDeg, {0, 0, 1});
    return (qy * qx * qz).Normalized();
}

namespace {

// LookRotation for what turns about the vertical axis only (a unit facing a way across the
// floor): `forward` has y = 0 and `up` is (0, 1, 0). Every value is the one the general form
// computes, to the bit: the components known to be zero (y of the forward and right axes, x and
// z of the turn, either sign) are never divided (a zero over a positive number is itself), and
// the right axis's length is the forward's (the same two squares, added either way round). False
// when the general form must decide (a degenerate axis, a half turn or more of the rare kinds).
bool LookRotationAboutUp(Vector3 forward, Vector3 up, Quaternion& out) {
    // The forward axis, normalised.
    const float fLen = forward.Magnitude();
    if (!(fLen > 1e-5f)) return false;
    const Vector3 f{forward.x / fLen, forward.y, forward.z / fLen};
    const float fSq = f.SqrMagnitude();
    if (fSq < 1e-10f) return false;
    // The right axis: (up × f) has the same squares as f, so the same length.
    const Vector3 rRaw = Vector3::Cross(up, f);
    const float rLen = std::sqrt(fSq);
    if (!(rLen > 1e-5f)) return false;
    const Vector3 r{rRaw.x / rLen, rRaw.y, rRaw.z / rLen};
    if (r.SqrMagnitude() < 1e-10f) return false;
    const Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix columns r, u, f to quaternion, as the general form; x and z come out as
    // (signed) zeros over s.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2;
        q = {m21 - m12, (m02 - m20) / s, m10 - m01, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        return false;
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {m01 + m10, 0.25f * s, m12 + m21, (m02 - m20) / s};
    } else {
        return false;
    }
    // Normalised: the zero components add nothing to the length and stay as they are.
    const float m = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (std::isnan(m)) return false;
    if (m < 1e-9f) {
        out = Quaternion::Identity();
    } else {
        out = {q.x, q.y / m, q.z, q.w / m};
    }
    return true;
}

}  // namespace

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    if (forward.y == 0 && up.x == 0 && up.y == 1 && up.z == 0) {
        Quaternion q;
        if (LookRotationAboutUp(forward, up, q)) return q;
    }
    return LookRotationAnyAxis(forward, up);
}

Quaternion Quaternion::LookRotationAnyAxis(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() < 1e-10f) return Identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.SqrMagnitude() < 1e-10f) r = Vector3::Cross({0, 0, 1}, f).Normalized();
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * RAD2DEG;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float d = Dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle <= 0.0f) return to;
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): y (yaw), x (pitch), z (roll).
    Quaternion q = Normalized();
    float sinx = 2 * (q.w * q.x - q.y * q.z);
    sinx = std::clamp(sinx, -1.0f, 1.0f);
    float ex = std::asin(sinx);
    float ey = std::atan2(2 * (q.w * q.y + q.x * q.z), 1 - 2 * (q.x * q.x + q.y * q.y));
    float ez = std::atan2(2 * (q.w * q.z + q.x * q.y), 1 - 2 * (q.x * q.x + q.z * q.z));
    auto wrap = [](float d) { return d < 0 ? d + 360.0f : d; };
    return {wrap(ex * RAD2DEG), wrap(ey * RAD2DEG), wrap(ez * RAD2DEG)};
}

}  // namespace vx
