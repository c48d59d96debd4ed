#!/usr/bin/env bash
# Screenshots of every screen of the game, for review: the tutorial's steps, a fight with damage
# numbers, the result, the lobby at levels 1, 3 and 10 of a chapter (and the second chapter's
# first), the collection of each kind, the enlarged cards of level 1 and 10, the settings, the
# modes, the skill picker, a bonus offer and its reminder, a full enemy army. The game runs
# headless (drawn offscreen at half the reference size, 540 x 960) through the automation
# protocol (docs/protocol.md), with one seed, so the pictures repeat.
# To get on to later levels quickly the tester's panel adds level-5 fighters; the pictures
# themselves are taken in runs without it.
# Usage: scripts/screenshots.sh [OUT_DIR] [BINARY]   (defaults: screenshots/, build/vantrix)
# Needs jq.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-screenshots}"
binary="$(realpath "${2:-build/vantrix}")"
mkdir -p "$out"
out="$(realpath "$out")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
data="$work/data"
# The network counts as up, so the video offers look as a connected player sees them.
printf '{"networkReachable": true, "adLoadDelayMs": 0}\n' >"$work/play.json"
printf '{"networkReachable": true, "adLoadDelayMs": 0, "debugMode": true}\n' >"$work/debug.json"

# One game at a time, spoken to over --control through two pipes (fd 3 to it, fd 4 from it).
start() {  # start CONFIG: a game on the shared data folder
  rm -f "$work/in" "$work/out"
  mkfifo "$work/in" "$work/out"
  "$binary" --headless --seed 7 --data-dir "$data" --config "$1" --control \
    <"$work/in" >"$work/out" 2>>"$work/game.log" &
  game_pid=$!
  # No pictures of runs with the tester's panel: it would show in them.
  if [[ $1 == "$work/debug.json" ]]; then pictures=0; else pictures=1; fi
  exec 3>"$work/in" 4<"$work/out"
}
fail() {
  echo "$1" >&2
  kill "$game_pid" 2>/dev/null || true
  exit 1
}
cmd() {  # cmd LINE: the answer line
  printf '%s\n' "$1" >&3
  local answer
  IFS= read -r -t 600 answer <&4 || { echo "no answer to '$1'" >&2; tail -5 "$work/game.log" >&2; return 1; }
  printf '%s' "$answer"
}
must() {
  local answer
  answer="$(cmd "$1")" || fail "the game stopped"
  [[ $answer == ok ]] || fail "'$1' answered: $answer"
}
stop() {
  printf 'quit\n' >&3 || true
  exec 3>&- 4<&-
  wait "$game_pid" 2>/dev/null || true
}
state() { cmd state || fail "the game stopped"; }
shot() {
  must "screenshot $out/$1.png"
  echo "  $1.png"
}
global() { state | jq '.level.global'; }
has_panel() { state | jq -e --arg p "$1" '.panels | index($p) != null' >/dev/null; }

# The skill picker (a level-up, also in the middle of a fight): its picture once, then a pick.
answer_picker() {
  if ((pictures)) && [[ ! -f $out/skill-picker.png ]]; then shot skill-picker; fi
  cmd "press SkillCard0" >/dev/null
  cmd "ad close" >/dev/null
  cmd "press SkillNoThanksButton" >/dev/null
}

# Runs the fight on until its result, answering the skill picker that stops it meanwhile.
to_result() {
  for _ in $(seq 1 60); do
    [[ $(cmd "wait-for gameState Result 10") == ok ]] && return 0
    if has_panel AddSkillPanel; then answer_picker; fi
  done
  echo "the fight did not end" >&2
  exit 1
}

# Waits (up to a minute of game time) until the panel $1 shows.
wait_panel() {
  for _ in $(seq 1 120); do
    has_panel "$1" && return 0
    must "wait 0.5"
  done
  fail "$1 did not show"
}

# Answers whatever stands between the game and its lobby: an ad, the result screen, a new card,
# the skill picker, a bonus offer; returns once the lobby is back and nothing covers it.
to_lobby() {
  for _ in $(seq 1 400); do
    local s
    s="$(state)"
    if [[ $(jq -r '.ads.onScreen' <<<"$s") != null ]]; then cmd "ad close" >/dev/null; continue; fi
    local panels
    panels="$(jq -r '.panels | join(" ")' <<<"$s")"
    case " $panels " in
      *" ResultPanel "*)
        cmd "press NextButton" >/dev/null || true
        cmd "press ReplayButton" >/dev/null || true
        cmd "press NoThanksButton" >/dev/null || true ;;
      *" CardInfoPanel "*) cmd "press CardInfoButton" >/dev/null ;;
      *" AddSkillPanel "*) answer_picker ;;
      *" BonusEntityPanel "*)
        if ((pictures)) && [[ ! -f $out/bonus-offer.png ]]; then shot bonus-offer; fi
        cmd "press BonusNoThanksButton" >/dev/null ;;
      *)
        if [[ $(jq -r '.gameState' <<<"$s") == Lobby ]]; then return 0; fi ;;
    esac
    must "wait 0.5"
  done
  echo "the lobby did not come back" >&2
  exit 1
}

# Fights (with the tester's level-5 fighters on the board) until the level count reaches $1.
win_until() {
  must "wait-for scene Game 30"
  while (($(global) < $1)); do
    to_lobby
    while (($(state | jq '.board | length') < 6)); do must "press DebugAddEntityButton"; done
    must "press FightButton"
    to_result
    to_lobby
  done
}

# A picture of the lobby once it has settled (the start's reminders gone).
lobby_shot() {
  must "wait-for scene Game 30"
  to_lobby
  must "wait 5"
  to_lobby
  shot "$1"
}

echo "Writing screenshots into $out"

# The first start: the tutorial's three steps, its new card, its fight and the result.
start "$work/play.json"
must "wait-for scene Game 30"
must "wait 1"
shot tutorial-1-buy
must "press BuyFighterButton"
must "wait 1"
shot tutorial-2-merge
must "drag 2 0"
must "wait 1"
shot tutorial-new-card
must "press CardInfoButton"
must "wait 1"
shot tutorial-3-fight
must "press FightButton"
must "wait 1.2"
shot fight-damage-numbers
to_result
wait_panel ResultPanel
must "wait 1"
shot result-first-level
to_lobby
stop

# Level 3 of the first chapter: the lobby, a fight, the collection, settings and modes.
start "$work/debug.json"
win_until 2
stop
start "$work/play.json"
lobby_shot lobby-level-3
must "press SettingsButton"
shot settings
must "press SettingsCloseButton"
must "press GameModesButton"
shot modes
must "press GameModesCloseButton"
must "press CollectionButton"
shot collection-fighters
must "press ArcherTabButton"
shot collection-archers
must "press CollectionCloseButton"
must "press FightButton"
must "wait 1.5"
shot fight-level-3
to_result
wait_panel ResultPanel
must "wait 0.3"
shot result
to_lobby
stop

# Level 10 of the first chapter.
start "$work/debug.json"
win_until 9
stop
start "$work/play.json"
lobby_shot lobby-level-10
stop

# The first level of the second chapter, past the chapter's skill offer (for videos).
start "$work/debug.json"
win_until 10
stop
start "$work/play.json"
lobby_shot lobby-chapter-2-level-1
stop

# The enlarged cards of level 1 and 10 (the level-10 card owned for the picture).
start "$work/play.json"
must "pref-set HaveCard_FighterLVL10 int 1"
must "pref-set HaveCard_ArcherLVL10 int 1"
must "wait-for scene Game 30"
to_lobby
must "press CollectionButton"
must "press FighterCard1"
shot card-fighter-1
must "press CardInfoButton"
must "press FighterCard10"
shot card-fighter-10
must "press CardInfoButton"
must "press ArcherTabButton"
must "press ArcherCard10"
shot card-archer-10
must "press CardInfoButton"
must "press CollectionCloseButton"
stop

# A bonus offer (the first level-3 fighter brings one), declined: after a restart its side
# button keeps it and the reminder says so.
# A new game starts with one unit's price, so the tester's panel sets the gold for the three
# purchases first (a gold change is saved).
rm -rf "$data"
start "$work/debug.json"
must "pref-set first_tutorial int 1"
must "wait-for scene Game 30"
must "text DebugMoneyInput 300"
must "press DebugMoneyButton"
stop
start "$work/play.json"
must "wait-for scene Game 30"
for _ in 1 2 3; do must "press BuyFighterButton"; done
must "drag 2 0"
must "press CardInfoButton"
must "drag 4 3"
must "drag 3 0"
must "press CardInfoButton"
wait_panel BonusEntityPanel
shot bonus-offer
must "press BonusNoThanksButton"
must "wait 2"
stop
start "$work/play.json"
must "wait-for scene Game 30"
must "wait 3.3"
shot lobby-free-unit-reminder
stop

# A full enemy army of every tier, staged as the level's stored army on a new game's first level.
rm -rf "$data"
army=""
for i in $(seq 0 14); do
  if ((i < 10)); then kind=Fighter level=$((i + 1)); else kind=Archer level=$((i - 4)); fi
  army="$army${army:+:}${kind}LVL${level}_$i"
done
start "$work/play.json"
must "pref-set first_tutorial int 1"
must "pref-set 0_0_0 text $army"
must "wait-for scene Game 30"
must "wait 1"
shot enemies-full-army
stop
echo "done"
