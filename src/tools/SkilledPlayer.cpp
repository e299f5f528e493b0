#include "tools/SkilledPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "board/ClockController.h"
#include "board/DragableObject.h"
#include "board/GameManager.h"
#include "boosters/BoosterManager.h"
#include "data/GameData.h"
#include "engine/core/Input.h"
#include "engine/runtime/PointerScript.h"
#include "tools/BoardView.h"

namespace tools {

using engine::Vec2;

SkilledPlayer::SkilledPlayer(engine::PointerScript& pointer, SkillProfile skill, std::uint64_t seed, double framesPerSecond)
    : _pointer(pointer), _skill(std::move(skill)), _rng(seed * 6151 + 101), _fps(framesPerSecond > 0 ? framesPerSecond : 60)
{
}

void SkilledPlayer::StartLevel()
{
    _waitFrames = 0;
    _looked = false;
    _digsWithoutPair = 0;
    _frozeThisLevel = false;
}

double SkilledPlayer::Chance() { return std::uniform_real_distribution<double>(0, 1)(_rng); }

double SkilledPlayer::Vary(double seconds)
{
    const double s = _skill.spread;
    return seconds * (1 + std::uniform_real_distribution<double>(-s, s)(_rng));
}

int SkilledPlayer::Frames(double seconds) { return std::max(1, static_cast<int>(std::lround(seconds * _fps))); }

int SkilledPlayer::DragFrames(Vec2 from, Vec2 to)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double heights = std::sqrt(dx * dx + dy * dy) / std::max(1, engine::Screen::height);
    // However fast the hand, a drag takes a few frames: the object has to be seen to follow.
    return std::max(4, Frames(Vary(heights / _skill.dragSpeed)));
}

bool SkilledPlayer::UseBooster(GameManager& gm)
{
    BoosterManager* boosters = BoosterManager::Find();
    if (!pressButton || !boosters || !boosters->CanUseBooster() || boosters->UseLightning) return false;
    ClockController* clock = gm.ClockController;
    if (_skill.freezeWhenLeft > 0 && !_frozeThisLevel && clock && !clock->IsFreeze() && clock->MAXTime() > 0 &&
        clock->RemainTime() < _skill.freezeWhenLeft * clock->MAXTime() && GameData::GetFreeze() > 0) {
        _frozeThisLevel = true;  // once a level, tapped or not: a missed tap is not retried every frame
        if (pressButton("ButtonFreeze")) {
            ++_stats.boostersUsed;
            return true;
        }
    }
    if (_skill.hintAfterDigs > 0 && _digsWithoutPair >= _skill.hintAfterDigs && GameData::GetHint() > 0) {
        _digsWithoutPair = 0;
        if (pressButton("ButtonHint")) {
            ++_stats.boostersUsed;
            return true;
        }
    }
    return false;
}

bool SkilledPlayer::TakePauseFrame()
{
    if (_waitFrames <= 0) return false;
    --_waitFrames;
    return true;
}

void SkilledPlayer::Play(GameManager& gm)
{
    if (TakePauseFrame()) return;
    if (UseBooster(gm)) return;

    using Seen = SeenObject;
    const std::vector<Seen> seen = LookAtBoard(gm);
    std::vector<size_t> visible;
    for (size_t i = 0; i < seen.size(); ++i)
        if (seen[i].InSight()) visible.push_back(i);
    if (seen.size() < 2 || visible.empty()) return;

    // The pairs in sight: an object in sight whose twin is in sight too, or lies right under it.
    std::vector<std::pair<size_t, size_t>> pairs;
    for (size_t ia : visible)
        for (size_t ib = 0; ib < seen.size(); ++ib) {
            const Seen &a = seen[ia], &b = seen[ib];
            if (ia == ib || a.d->gameObject()->name() != b.d->gameObject()->name()) continue;
            if (b.top != b.d->gameObject() && b.top != a.d->gameObject()) continue;
            if (b.top == b.d->gameObject() && ib < ia) continue;  // both in sight: count the pair once
            pairs.emplace_back(ia, ib);
        }

    if (!_looked) {
        // Looking over the pile comes first; the move is made on what lies there when it ends.
        _looked = true;
        _waitFrames = Frames(Vary(pairs.empty() ? _skill.digSeconds : _skill.FindSeconds(static_cast<int>(pairs.size()))));
        return;
    }
    _looked = false;

    if (!pairs.empty()) {
        auto [ia, ib] = pairs[std::uniform_int_distribution<size_t>(0, pairs.size() - 1)(_rng)];
        const Seen &a = seen[ia], &b = seen[ib];
        Vec2 target = b.screen;
        const double roll = Chance();
        if (roll < _skill.wrongTwinChance) {
            // A look-alike: any other object in sight whose name is not the held one's.
            std::vector<size_t> others;
            for (size_t iv : visible)
                if (seen[iv].d->gameObject()->name() != a.d->gameObject()->name()) others.push_back(iv);
            if (!others.empty()) {
                target = seen[others[std::uniform_int_distribution<size_t>(0, others.size() - 1)(_rng)]].screen;
                ++_stats.wrongTwins;
            } else {
                ++_stats.pairMoves;
            }
        } else if (roll < _skill.wrongTwinChance + _skill.dropBesideChance) {
            // Beside the twin by about an object's width, in a random direction.
            const double angle = std::uniform_real_distribution<double>(0, 6.283185307)(_rng);
            const float reach = 0.09f * static_cast<float>(engine::Screen::height);
            target = target + Vec2{reach * static_cast<float>(std::cos(angle)), reach * static_cast<float>(std::sin(angle))};
            target.x = std::clamp(target.x, 2.0f, static_cast<float>(engine::Screen::width) - 2);
            target.y = std::clamp(target.y, 2.0f, static_cast<float>(engine::Screen::height) - 2);
            ++_stats.dropsBeside;
        } else {
            ++_stats.pairMoves;
        }
        _pointer.Press(a.screen).Rest(2).MoveTo(target, DragFrames(a.screen, target)).Release();
        _digsWithoutPair = 0;
        return;
    }

    // No pair in sight: lift what covers another object and let it go at the side of the board,
    // where it floats until the next pick drops it back into the pile.
    ++_digsWithoutPair;
    ++_stats.digs;
    size_t chosen = visible[std::uniform_int_distribution<size_t>(0, visible.size() - 1)(_rng)];
    for (const Seen& s : seen)
        if (s.top && s.top != s.d->gameObject()) {
            auto cover = std::find_if(visible.begin(), visible.end(), [&](size_t iv) { return seen[iv].d->gameObject() == s.top; });
            if (cover != visible.end()) {
                chosen = *cover;
                break;
            }
        }
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    Vec2 spot{w * (Chance() < 0.5 ? 0.2f : 0.8f), h * static_cast<float>(0.3 + 0.4 * Chance())};
    _pointer.Press(seen[chosen].screen).MoveTo(spot, DragFrames(seen[chosen].screen, spot)).Release();
}

}  // namespace tools
