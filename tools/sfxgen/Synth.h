// The building blocks of the game's sound effects: signals as plain sample vectors, a few voices
// (sine sweeps, struck bars, mallets, brass, filtered noise), envelopes, filters and a small room.
// Everything is deterministic: noise comes from a seeded generator, never from the clock.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

namespace sfx {

constexpr int RATE = 44100;
constexpr double TAU = 2.0 * std::numbers::pi;

using Sig = std::vector<double>;
using Curve = std::function<double(double)>;  // a value over time in seconds

inline int Samples(double seconds) { return static_cast<int>(std::lround(seconds * RATE)); }
inline Sig Silence(double seconds) { return Sig(static_cast<size_t>(Samples(seconds)), 0.0); }
inline double Db(double db) { return std::pow(10.0, db / 20.0); }
/// Frequency of a note: MIDI numbering, A4 = 69 = 440 Hz.
inline double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

/// xorshift64*: the same numbers on every machine.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : _s(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    std::uint64_t Next()
    {
        _s ^= _s >> 12;
        _s ^= _s << 25;
        _s ^= _s >> 27;
        return _s * 2685821657736338717ull;
    }
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    double Bipolar() { return Uniform() * 2.0 - 1.0; }

private:
    std::uint64_t _s;
};

// [SECTION] Envelopes

/// Linear rise over `attack`, then exponential fall with time constant `tau`.
inline double AttackDecay(double t, double attack, double tau)
{
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}
/// Rise over `attack`, hold until `release` starts, then fall to zero over `releaseTime`
/// (raised-cosine edges, so nothing clicks).
inline double Swell(double t, double attack, double holdEnd, double releaseTime)
{
    if (t <= 0) return 0;
    if (t < attack) return 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
    if (t < holdEnd) return 1;
    double r = (t - holdEnd) / releaseTime;
    if (r >= 1) return 0;
    return 0.5 + 0.5 * std::cos(std::numbers::pi * r);
}
/// Exponential glide from a to b, reaching b after `time`.
inline double Glide(double t, double a, double b, double time)
{
    if (t >= time) return b;
    return a * std::pow(b / a, t / time);
}

// [SECTION] Mixing

/// Adds `src` × gain into `dst` starting at `at` seconds, growing `dst` when needed.
void Mix(Sig& dst, const Sig& src, double at, double gain = 1.0);
/// Adds `src` into a loop of dst's length, wrapping what runs past the end back to the start.
void MixWrapped(Sig& dst, const Sig& src, double at, double gain = 1.0);
void Scale(Sig& s, double gain);
double Peak(const Sig& s);
double Rms(const Sig& s);

// [SECTION] Voices

/// A sine whose frequency and amplitude follow curves.
Sig Sine(double dur, const Curve& freq, const Curve& amp);
/// A sum of harmonics n·f (n = 1..) with amplitude weight(n, t), kept below the Nyquist limit.
Sig Harmonics(double dur, const Curve& freq, const std::function<double(int, double)>& weight, int maxHarmonic = 40);
/// A struck metal bar (glockenspiel): the inharmonic modes of a free bar, the upper ones dying first.
Sig Glock(double f, double dur, double decay, double brightness = 1.0);
/// A mallet on a tuned wooden bar (marimba): fundamental, the fourth-tuned overtone and a tap.
Sig Marimba(double f, double dur, double decay, Rng& rng);
/// A small bright coin: two inharmonic partials and a metallic shimmer.
Sig Coin(double f, double dur, double decay);
/// Brass-like tone: a sawtooth spectrum whose brightness opens with the attack, light vibrato.
Sig Brass(double f, double dur, double attack, double release, double brightness, double vibratoDepth = 0.004);
/// A softer, string-like pad: fewer, quickly falling harmonics and a slow swell.
Sig Pad(double f, double dur, double attack, double release);
/// White noise in [-1, 1].
Sig Noise(double dur, Rng& rng);

// [SECTION] Filters

/// Topology-preserving state-variable filter; cutoff may change every sample.
class Svf {
public:
    enum Mode { LowPass, BandPass, HighPass };
    explicit Svf(Mode mode, double q = 0.707) : _mode(mode), _k(1.0 / q) {}
    double Process(double x, double cutoff);

private:
    Mode _mode;
    double _k;
    double _ic1 = 0, _ic2 = 0;
};

/// Runs `s` through a filter whose cutoff follows a curve.
void Filter(Sig& s, Svf::Mode mode, const Curve& cutoff, double q = 0.707);
/// A gentle shelf-less tilt: removes rumble below `hz` (one pole).
void HighPass(Sig& s, double hz);
void LowPass(Sig& s, double hz);
/// Multiplies the signal by an amplitude curve.
void Shape(Sig& s, const Curve& amp);

// [SECTION] Room

/// A small bright room (parallel combs into allpasses) mixed in at `wet`; the tail is appended.
void Room(Sig& s, double wet, double size = 1.0, double damping = 0.35, double tail = 0.6);

}  // namespace sfx
