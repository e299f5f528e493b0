// The game's sound set. Levels follow how often a sound is heard: the ones the player hears all
// the time (the pop of a touched object, a button, the clock's tick, a combo star) peak low and
// stay short; the rare moments (winning, a chest, an achievement) are fuller and ring longer.
#include "Clips.h"

#include <algorithm>

#include "Synth.h"

namespace sfx {
namespace {

std::uint64_t Seed(std::string_view name)
{
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a: each clip its own, stable noise
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// [SECTION] Small pieces several clips share

/// A quick upward bloop: the sound of something light being picked up or popping.
Sig Bloop(double from, double to, double sweep, double decay, double dur)
{
    return Sine(
        dur, [=](double t) { return Glide(t, from, to, sweep); },
        [=](double t) { return AttackDecay(t, 0.002, decay); });
}

/// Air moving past: band-passed noise whose centre sweeps from `from` to `to` Hz.
Sig Whoosh(Rng& rng, double dur, double from, double to, double peakAt)
{
    Sig n = Noise(dur, rng);
    Filter(n, Svf::BandPass, [=](double t) { return Glide(t, from, to, dur); }, 1.4);
    Shape(n, [=](double t) { return Swell(t, peakAt, peakAt, dur - peakAt); });
    return n;
}

/// A scatter of tiny high glints over `span` seconds: the sparkle on top of magic sounds.
Sig Sparkle(Rng& rng, int count, double span, double lowHz, double highHz, double decay = 0.05)
{
    Sig out = Silence(span + decay * 6);
    for (int i = 0; i < count; ++i) {
        double at = span * (i + rng.Range(0.0, 0.8)) / count;
        double f = rng.Range(lowHz, highHz);
        Mix(out, Glock(f, decay * 6, decay, 0.3), at, rng.Range(0.5, 1.0));
    }
    return out;
}

/// A chord of glockenspiel notes struck together (or rolled, with `roll` seconds between them).
Sig GlockChord(std::initializer_list<int> notes, double dur, double decay, double roll = 0.0)
{
    Sig out = Silence(dur);
    double at = 0;
    for (int n : notes) {
        Mix(out, Glock(Note(n), dur, decay, 0.8), at, 1.0 / static_cast<double>(notes.size()));
        at += roll;
    }
    return out;
}

/// A soft drum: a low sine that falls in pitch, for the weight under a big moment.
Sig Thump(double from, double to, double decay)
{
    return Sine(
        decay * 6, [=](double t) { return Glide(t, from, to, decay * 1.5); },
        [=](double t) { return AttackDecay(t, 0.003, decay); });
}

/// A crash cymbal, kept quiet and high: noise above 5 kHz with a long fall.
Sig Shimmer(Rng& rng, double dur, double decay)
{
    Sig n = Noise(dur, rng);
    Filter(n, Svf::HighPass, [](double) { return 5200.0; });
    Shape(n, [=](double t) { return AttackDecay(t, 0.004, decay); });
    return n;
}

// [SECTION] The clips

Sig PopSound(Rng& rng)
{
    Sig s = Bloop(380, 1150, 0.045, 0.03, 0.13);
    Mix(s, Bloop(760, 2300, 0.045, 0.018, 0.1), 0.0, 0.18);  // a touch of sparkle on top
    Sig click = Noise(0.004, rng);
    Filter(click, Svf::HighPass, [](double) { return 3000.0; });
    Shape(click, [](double t) { return AttackDecay(t, 0.0003, 0.0008); });
    Mix(s, click, 0.0, 0.12);
    return s;
}

Sig Appear(Rng& rng)
{
    Sig s = Silence(0.8);
    Mix(s, Glock(Note(88), 0.7, 0.22), 0.0, 0.55);   // E6
    Mix(s, Glock(Note(95), 0.7, 0.26), 0.06, 0.5);   // B6
    Mix(s, Sparkle(rng, 7, 0.32, 3200, 6400, 0.04), 0.04, 0.32);
    Mix(s, Whoosh(rng, 0.35, 7000, 3000, 0.03), 0.0, 0.12);
    Room(s, 0.22, 0.8, 0.4, 0.35);
    return s;
}

Sig IconDrop(Rng& rng)
{
    // One second that loops without a seam: knocks wrap around the end and the rustle under them
    // is filtered over two rounds, so the second round starts where it ends.
    const double length = 1.0;
    Sig loop = Silence(length);
    const int knocks = 15;
    for (int i = 0; i < knocks; ++i) {
        double at = length * (i + rng.Range(0.1, 0.9)) / knocks;
        double f = rng.Range(520, 1350);
        MixWrapped(loop, Marimba(f, 0.12, rng.Range(0.018, 0.032), rng), at, rng.Range(0.35, 0.85));
    }
    Sig bed = Noise(length, rng);
    Svf lp(Svf::BandPass, 0.8);
    Sig filtered(bed.size(), 0.0);
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < bed.size(); ++i) filtered[i] = lp.Process(bed[i], 1800.0);
    Mix(loop, filtered, 0.0, 0.05);
    loop.resize(static_cast<size_t>(Samples(length)));
    return loop;
}

Sig ClockTick(Rng& rng)
{
    Sig s = Silence(0.14);
    for (auto [f, a, tau] : {std::tuple{1760.0, 1.0, 0.014}, {2930.0, 0.45, 0.008}, {880.0, 0.35, 0.02}})
        Mix(s, Sine(0.14, [f = f](double) { return f; }, [tau = tau](double t) { return AttackDecay(t, 0.0006, tau); }), 0.0, a);
    Sig click = Noise(0.005, rng);
    Filter(click, Svf::BandPass, [](double) { return 4200.0; }, 2.0);
    Shape(click, [](double t) { return AttackDecay(t, 0.0002, 0.001); });
    Mix(s, click, 0.0, 0.4);
    return s;
}

Sig ClockEnd(Rng& rng)
{
    // An alarm bell rung by a fast clapper, then left to ring out.
    Sig s = Silence(1.3);
    const double f = 1318.5;  // E6
    for (int i = 0; i < 11; ++i) {
        double at = i / 15.0;
        double gain = 0.55 + 0.45 * std::min(1.0, i / 3.0);
        Sig hit = Silence(1.0);
        for (auto [ratio, amp, tau] : {std::tuple{1.0, 1.0, 0.35}, {2.41, 0.4, 0.12}, {4.07, 0.15, 0.05}})
            Mix(hit, Sine(1.0, [f, ratio = ratio](double) { return f * ratio; }, [tau = tau](double t) { return AttackDecay(t, 0.001, tau); }), 0.0, amp);
        Mix(s, hit, at, gain * 0.5);
    }
    Mix(s, Glock(Note(76), 1.0, 0.35), 0.72, 0.45);  // a low E under the last ring: "done"
    Room(s, 0.18, 0.9, 0.4, 0.3);
    (void)rng;
    return s;
}

Sig ActivateBonus(Rng& rng)
{
    // Frost spreading: a rolled, bright major chord over a rising icy shimmer.
    Sig s = Silence(1.2);
    int notes[] = {84, 88, 91, 96, 100};  // C6 E6 G6 C7 E7
    for (int i = 0; i < 5; ++i) Mix(s, Glock(Note(notes[i]), 1.0, 0.3), i * 0.045, 0.32);
    Sig ice = Noise(0.9, rng);
    Filter(ice, Svf::BandPass, [](double t) { return Glide(t, 2500, 9000, 0.6); }, 3.0);
    Shape(ice, [](double t) { return Swell(t, 0.25, 0.3, 0.55) * (0.75 + 0.25 * std::sin(TAU * 13 * t)); });
    Mix(s, ice, 0.0, 0.4);
    Mix(s, Sparkle(rng, 10, 0.6, 4500, 8500, 0.035), 0.1, 0.28);
    Room(s, 0.3, 1.0, 0.3, 0.5);
    return s;
}

Sig Lightning(Rng& rng)
{
    Sig s = Silence(1.0);
    // The crack: noise gated by random flickers, its colour falling from hiss to crackle.
    Sig crack = Noise(0.42, rng);
    Filter(crack, Svf::BandPass, [](double t) { return Glide(t, 7000, 900, 0.35); }, 0.9);
    double gate = 1, nextFlip = 0;
    for (size_t i = 0; i < crack.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        if (t >= nextFlip) {
            gate = rng.Uniform() < 0.7 ? rng.Range(0.6, 1.0) : rng.Range(0.05, 0.25);
            nextFlip = t + rng.Range(0.004, 0.016);
        }
        crack[i] *= gate * AttackDecay(t, 0.0015, 0.12);
    }
    Mix(s, crack, 0.0, 1.0);
    // The zap: a buzzing tone diving down.
    auto buzz = Harmonics(
        0.4, [](double t) { return Glide(t, 1900, 160, 0.32) * (1 + 0.02 * std::sin(TAU * 60 * t)); },
        [](int n, double t) { return AttackDecay(t, 0.002, 0.09) / n * (n % 2 ? 1.0 : 0.5); }, 12);
    Mix(s, buzz, 0.0, 0.35);
    // The rumble after it.
    Sig rumble = Noise(0.9, rng);
    LowPass(rumble, 160);
    LowPass(rumble, 160);
    Shape(rumble, [](double t) { return Swell(t, 0.05, 0.12, 0.75); });
    Mix(s, rumble, 0.04, 6.0);
    return s;
}

Sig ExtraTime(Rng& rng)
{
    Sig s = Silence(1.1);
    Mix(s, Whoosh(rng, 0.38, 450, 4200, 0.26), 0.0, 0.5);
    Mix(s, Bloop(500, 1500, 0.3, 0.25, 0.34), 0.0, 0.18);
    Mix(s, Glock(Note(91), 0.8, 0.3), 0.3, 0.45);   // G6
    Mix(s, Glock(Note(98), 0.8, 0.32), 0.36, 0.42);  // D7
    Mix(s, Sparkle(rng, 6, 0.3, 5000, 8000, 0.035), 0.32, 0.25);
    Room(s, 0.24, 0.9, 0.35, 0.4);
    return s;
}

Sig Put(Rng& rng)
{
    Sig s = Marimba(Note(81), 0.28, 0.075, rng);  // A5
    Mix(s, Marimba(Note(93), 0.2, 0.04, rng), 0.0, 0.18);
    return s;
}

Sig CounterOneShot(Rng& rng)
{
    Sig s = Silence(0.6);
    Mix(s, Glock(Note(96), 0.6, 0.2), 0.0, 0.6);  // C7
    Mix(s, Glock(Note(84), 0.6, 0.25), 0.0, 0.3);  // C6 under it
    Mix(s, Sparkle(rng, 4, 0.12, 6000, 9000, 0.03), 0.01, 0.22);
    Room(s, 0.16, 0.8, 0.4, 0.25);
    return s;
}

Sig WinOrchestral(Rng& rng)
{
    // "Ta-ta-ta-taaa" in C major: three brass pickups, a held chord with a drum and a cymbal, and
    // a glockenspiel run over the top.
    Sig s = Silence(2.8);
    const double hit = 0.42;
    int pickups[] = {72, 76, 79};  // C5 E5 G5
    for (int i = 0; i < 3; ++i) {
        Mix(s, Brass(Note(pickups[i]), 0.13, 0.012, 0.04, 4.0), i * 0.14, 0.5);
        Mix(s, Brass(Note(pickups[i] - 12), 0.13, 0.012, 0.04, 3.0), i * 0.14, 0.25);
    }
    const double held = 1.7;
    for (auto [note, gain] : {std::pair{60, 0.3}, {67, 0.28}, {72, 0.32}, {76, 0.3}, {84, 0.4}}) {
        Mix(s, Brass(Note(note) * 0.9985, held, 0.03, 0.6, 4.5), hit, gain * 0.55);
        Mix(s, Brass(Note(note) * 1.0016, held, 0.035, 0.6, 4.5), hit, gain * 0.55);
    }
    Mix(s, Thump(110, 55, 0.28), hit, 0.7);
    Mix(s, Shimmer(rng, 2.0, 0.7), hit, 0.08);
    int run[] = {96, 100, 103, 108, 103, 108};  // C7 E7 G7 C8, and a little turn
    for (int i = 0; i < 6; ++i) Mix(s, Glock(Note(run[i]), 1.0, 0.4, 0.6), hit + 0.12 + i * 0.085, 0.22);
    Room(s, 0.28, 1.1, 0.35, 0.9);
    return s;
}

Sig LoseOrchestral(Rng& rng)
{
    // A soft falling line in A minor that settles on a quiet chord: "never mind".
    Sig s = Silence(2.6);
    int line[] = {76, 72, 69};  // E5 C5 A4
    for (int i = 0; i < 3; ++i) Mix(s, Pad(Note(line[i]), 0.42, 0.05, 0.18), i * 0.3, 0.5);
    const double settle = 0.9;
    for (int note : {57, 60, 64}) Mix(s, Pad(Note(note), 1.5, 0.12, 0.9), settle, 0.32);  // A3 C4 E4
    Mix(s, Glock(Note(81), 1.2, 0.5, 0.4), settle, 0.12);  // a faint bell on the last chord
    Mix(s, Thump(90, 60, 0.3), settle, 0.25);
    LowPass(s, 5000);
    Room(s, 0.32, 1.1, 0.45, 0.9);
    (void)rng;
    return s;
}

Sig GameOver(Rng& rng)
{
    // A muted horn sighing down three steps; the last note droops and wobbles.
    Sig s = Silence(1.9);
    int steps[] = {67, 66, 65};  // G4 F#4 F4
    for (int i = 0; i < 3; ++i) Mix(s, Brass(Note(steps[i]), 0.3, 0.03, 0.09, 2.0, 0.0), i * 0.3, 0.5);
    double last = Note(64);  // E4
    auto sigh = Harmonics(
        1.0, [last](double t) { return last * (1 - 0.03 * std::clamp((t - 0.3) / 0.6, 0.0, 1.0)) * (1 + 0.012 * std::sin(TAU * 5 * t)); },
        [](int n, double t) { return Swell(t, 0.04, 0.55, 0.45) * std::exp(-(n - 1) / 2.0) / n; }, 20);
    Mix(s, sigh, 0.9, 0.5);
    LowPass(s, 3500);
    Room(s, 0.25, 1.0, 0.45, 0.6);
    (void)rng;
    return s;
}

Sig UpdateCut(Rng& rng)
{
    // Back in the game: a quick zip upwards and a bright chord.
    Sig s = Silence(1.0);
    Mix(s, Sine(
               0.22, [](double t) { return Glide(t, 300, 1250, 0.2); },
               [](double t) { return Swell(t, 0.02, 0.16, 0.06); }),
        0.0, 0.4);
    Mix(s, Whoosh(rng, 0.25, 800, 5000, 0.18), 0.0, 0.3);
    Mix(s, GlockChord({84, 88, 91, 96}, 0.8, 0.3), 0.2, 1.3);  // C6 E6 G6 C7
    Mix(s, Sparkle(rng, 5, 0.25, 5000, 8500, 0.035), 0.22, 0.22);
    Room(s, 0.22, 0.9, 0.35, 0.4);
    return s;
}

Sig Button2(Rng& rng)
{
    Sig s = Sine(
        0.07, [](double t) { return Glide(t, 1350, 950, 0.02); }, [](double t) { return AttackDecay(t, 0.0008, 0.011); });
    Mix(s, Bloop(600, 900, 0.02, 0.012, 0.06), 0.0, 0.35);
    Sig click = Noise(0.003, rng);
    Filter(click, Svf::BandPass, [](double) { return 5000.0; }, 1.5);
    Shape(click, [](double t) { return AttackDecay(t, 0.0002, 0.0007); });
    Mix(s, click, 0.0, 0.25);
    return s;
}

Sig UiDecline(Rng& rng)
{
    // "Nope": two soft, hollow low notes, the second lower.
    Sig s = Silence(0.3);
    for (auto [f, at] : {std::pair{233.1, 0.0}, {196.0, 0.1}}) {
        auto tone = Harmonics(
            0.16, [f = f](double) { return f; },
            [](int n, double t) { return n % 2 ? AttackDecay(t, 0.004, 0.045) / (n * n) : 0.0; }, 9);
        Mix(s, tone, at, 0.8);
    }
    LowPass(s, 2500);
    (void)rng;
    return s;
}

Sig CoinFountain(Rng& rng)
{
    // A shower of coins: many small pings, densest at the start, thinning out.
    Sig s = Silence(1.5);
    const int coins = 18;
    for (int i = 0; i < coins; ++i) {
        double u = (i + rng.Range(0.0, 0.9)) / coins;
        double at = 1.1 * u * u * 0.6 + 1.1 * u * 0.4;
        double f = rng.Range(2400, 3900);
        Mix(s, Coin(f, 0.35, rng.Range(0.06, 0.12)), at, rng.Range(0.45, 1.0) * 0.45);
    }
    Room(s, 0.15, 0.8, 0.4, 0.3);
    return s;
}

Sig Sound004(Rng& rng)
{
    // An offer slides in: a swish and a rising glockenspiel figure.
    Sig s = Silence(1.2);
    Mix(s, Whoosh(rng, 0.45, 600, 5200, 0.22), 0.0, 0.45);
    int notes[] = {79, 84, 88, 91};  // G5 C6 E6 G6
    for (int i = 0; i < 4; ++i) Mix(s, Glock(Note(notes[i]), 0.9, 0.3), 0.16 + i * 0.07, 0.38);
    Mix(s, Sparkle(rng, 6, 0.35, 4500, 8500, 0.035), 0.3, 0.22);
    Room(s, 0.26, 1.0, 0.35, 0.5);
    return s;
}

Sig Sound008(Rng& rng)
{
    // The multiplier spins up: a trembling rising glide with glints.
    Sig s = Silence(0.9);
    Mix(s, Sine(
               0.6, [](double t) { return Glide(t, 520, 1560, 0.55) * (1 + 0.01 * std::sin(TAU * 7 * t)); },
               [](double t) { return Swell(t, 0.08, 0.45, 0.15) * (0.7 + 0.3 * std::sin(TAU * 18 * t)); }),
        0.0, 0.45);
    Mix(s, Sparkle(rng, 9, 0.55, 3500, 7500, 0.035), 0.0, 0.3);
    Room(s, 0.22, 0.9, 0.35, 0.4);
    return s;
}

Sig Sound009(Rng& rng)
{
    // The multiplier pays out: a quick G chord, then a held C chord, with coins.
    Sig s = Silence(1.4);
    Mix(s, GlockChord({79, 83, 86}, 0.3, 0.08), 0.0, 0.8);      // G5 B5 D6
    Mix(s, GlockChord({84, 88, 91, 96}, 1.0, 0.4), 0.13, 1.0);  // C6 E6 G6 C7
    for (int note : {72, 76, 79}) Mix(s, Brass(Note(note), 0.7, 0.02, 0.4, 3.5), 0.13, 0.16);
    for (int i = 0; i < 6; ++i) Mix(s, Coin(rng.Range(2600, 3800), 0.3, 0.08), 0.18 + i * 0.06, 0.18);
    Room(s, 0.26, 1.0, 0.35, 0.6);
    return s;
}

Sig Achievement2(Rng& rng)
{
    // A little tune, up a C major arpeggio to the top, held over a warm chord.
    Sig s = Silence(1.9);
    int tune[] = {84, 88, 91, 96};  // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i) {
        Mix(s, Glock(Note(tune[i]), 1.2, i == 3 ? 0.55 : 0.3), i * 0.11, 0.42);
        Mix(s, Marimba(Note(tune[i] - 12), 0.5, 0.1, rng), i * 0.11, 0.3);
    }
    for (int note : {60, 64, 67, 72}) Mix(s, Pad(Note(note), 1.2, 0.08, 0.6), 0.33, 0.16);
    Mix(s, Sparkle(rng, 8, 0.5, 5000, 9000, 0.04), 0.35, 0.25);
    Mix(s, Shimmer(rng, 1.0, 0.4), 0.33, 0.04);
    Room(s, 0.3, 1.1, 0.35, 0.8);
    return s;
}

Sig Decide(Rng& rng)
{
    // A chest lid flips open: a soft thump, a pop and a bright burst of E major.
    Sig s = Silence(1.2);
    Mix(s, Thump(150, 70, 0.06), 0.0, 0.7);
    Mix(s, Bloop(300, 900, 0.05, 0.04, 0.15), 0.04, 0.4);
    Mix(s, GlockChord({88, 92, 95, 100}, 0.9, 0.35, 0.02), 0.07, 1.2);  // E6 G#6 B6 E7
    Mix(s, Sparkle(rng, 10, 0.45, 4500, 9000, 0.04), 0.1, 0.28);
    Mix(s, Whoosh(rng, 0.3, 3000, 8000, 0.05), 0.06, 0.12);
    Room(s, 0.26, 1.0, 0.35, 0.6);
    return s;
}

Sig ButtonClick(Rng& rng)
{
    // A small mechanical click: two clicks close together, the catch and the release.
    Sig s = Silence(0.07);
    for (auto [at, gain, f] : {std::tuple{0.0, 1.0, 3600.0}, {0.018, 0.6, 2700.0}}) {
        Sig c = Noise(0.02, rng);
        Filter(c, Svf::BandPass, [f = f](double) { return f; }, 2.5);
        Shape(c, [](double t) { return AttackDecay(t, 0.0002, 0.002); });
        Mix(s, c, at, gain);
        Mix(s, Sine(0.03, [f = f](double) { return f * 0.5; }, [](double t) { return AttackDecay(t, 0.0003, 0.004); }), at, gain * 0.3);
    }
    return s;
}

Sig PickCoin(Rng& rng)
{
    // The familiar two-note coin: a short B, then a ringing E above it.
    Sig s = Silence(0.45);
    auto note = [](double f, double dur, double decay) {
        return Harmonics(
            dur, [f](double) { return f; },
            [decay](int n, double t) { return n % 2 ? AttackDecay(t, 0.001, decay) / n * std::exp(-(n - 1) / 4.0) : 0.0; }, 9);
    };
    Sig first = note(Note(83), 0.075, 0.5);
    Shape(first, [](double t) { return Swell(t, 0.001, 0.065, 0.01); });
    Mix(s, first, 0.0, 0.5);
    Mix(s, note(Note(88), 0.4, 0.11), 0.075, 0.5);
    Mix(s, Coin(Note(100), 0.3, 0.08), 0.075, 0.15);
    (void)rng;
    return s;
}

}  // namespace

const std::vector<ClipRecipe>& Recipes()
{
    // Peaks in dBFS. Quiet: heard many times a level. Full: heard once in a while.
    static const std::vector<ClipRecipe> recipes = {
        {"Pop Sound", -10.0, false, PopSound},
        {"Appear_01", -2.0, false, Appear},
        {"icon_drop_1", -13.0, true, IconDrop},
        {"Clock", -9.0, false, ClockTick},
        {"ClockEnd", -4.5, false, ClockEnd},
        {"activate_bonus", -2.5, false, ActivateBonus},
        {"Game Efx Lightning", -1.5, false, Lightning},
        {"Game Efx Time", -3.0, false, ExtraTime},
        {"Put", -10.0, false, Put},
        {"Counter_one_shot", -6.0, false, CounterOneShot},
        {"Win Orchestral", -1.2, false, WinOrchestral},
        {"Lose Orchestral", -2.0, false, LoseOrchestral},
        {"GameOver", -9.0, false, GameOver},
        {"Update Cut", -3.0, false, UpdateCut},
        {"Button2", -11.0, false, Button2},
        {"ui_decline", -11.0, false, UiDecline},
        {"Coin Fountain", -4.0, false, CoinFountain},
        {"Sound -004", -3.0, false, Sound004},
        {"Sound -008", -4.0, false, Sound008},
        {"Sound -009", -2.0, false, Sound009},
        {"Achievement 2", -1.5, false, Achievement2},
        {"Decide", -2.0, false, Decide},
        {"Button Click", -11.0, false, ButtonClick},
        {"Pick Coin 3", -8.0, false, PickCoin},
    };
    return recipes;
}

std::vector<std::int16_t> Render(const ClipRecipe& recipe)
{
    Rng rng(Seed(recipe.name));
    Sig s = recipe.build(rng);
    if (!recipe.loop) {
        HighPass(s, 25);  // no offset left by asymmetric sweeps
        // Cut the inaudible tail, then fade the last few milliseconds so the end never clicks.
        double peak = Peak(s);
        size_t end = s.size();
        while (end > 0 && std::abs(s[end - 1]) < peak * 1e-3) --end;
        s.resize(end);
        size_t fade = std::min(s.size(), static_cast<size_t>(Samples(0.015)));
        for (size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
        size_t fadeIn = std::min(s.size(), static_cast<size_t>(Samples(0.0005)));
        for (size_t i = 0; i < fadeIn; ++i) s[i] *= static_cast<double>(i) / static_cast<double>(fadeIn);
    }
    double peak = Peak(s);
    // Aim half a sample below the target, so rounding cannot step over it.
    double gain = peak > 0 ? (Db(recipe.peakDb) * 32767.0 - 0.5) / (peak * 32767.0) : 0.0;
    std::vector<std::int16_t> pcm(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        double v = std::round(s[i] * gain * 32767.0);
        pcm[i] = static_cast<std::int16_t>(std::clamp(v, -32767.0, 32767.0));
    }
    return pcm;
}

}  // namespace sfx
