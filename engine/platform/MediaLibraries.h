#pragma once
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

namespace vx {

/// The picture, sound and font libraries, loaded the first time one of their functions is
/// needed rather than when the program starts: with their codecs they are most of the libraries
/// the game would load, and a headless game never draws text, reads pictures or plays sound.
/// Each accessor gives the library's functions, or null (logged once) when it cannot be loaded;
/// callers then go on as when the library itself fails. Main thread only.
namespace media {

struct ImageFunctions {
    decltype(&IMG_Load_RW) Load_RW;
    decltype(&IMG_LoadTyped_RW) LoadTyped_RW;
    decltype(&IMG_SavePNG_RW) SavePNG_RW;
};
const ImageFunctions* Images();

struct MixerFunctions {
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_ReserveChannels) ReserveChannels;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_Volume) Volume;
    decltype(&Mix_Playing) Playing;
    decltype(&Mix_GetChunk) GetChunk;
};
const MixerFunctions* Mixer();

struct FontFunctions {
    decltype(&TTF_Init) Init;
    decltype(&TTF_Quit) Quit;
    decltype(&TTF_OpenFont) OpenFont;
    decltype(&TTF_CloseFont) CloseFont;
    decltype(&TTF_SetFontWrappedAlign) SetFontWrappedAlign;
    decltype(&TTF_RenderUTF8_Blended) RenderUTF8_Blended;
    decltype(&TTF_RenderUTF8_Blended_Wrapped) RenderUTF8_Blended_Wrapped;
};
const FontFunctions* Fonts();

/// Whether a library has been loaded so far (for the start-up test).
bool ImagesLoaded();
bool MixerLoaded();
bool FontsLoaded();

}  // namespace media
}  // namespace vx
