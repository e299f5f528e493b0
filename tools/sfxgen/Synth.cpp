#include "Synth.h"

#include <algorithm>

namespace sfx {

void Mix(Sig& dst, const Sig& src, double at, double gain)
{
    size_t start = static_cast<size_t>(std::max(0, Samples(at)));
    if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0);
    for (size_t i = 0; i < src.size(); ++i) dst[start + i] += src[i] * gain;
}

void MixWrapped(Sig& dst, const Sig& src, double at, double gain)
{
    if (dst.empty()) return;
    size_t start = static_cast<size_t>(std::max(0, Samples(at)));
    for (size_t i = 0; i < src.size(); ++i) dst[(start + i) % dst.size()] += src[i] * gain;
}

void Scale(Sig& s, double gain)
{
    for (double& x : s) x *= gain;
}

double Peak(const Sig& s)
{
    double p = 0;
    for (double x : s) p = std::max(p, std::abs(x));
    return p;
}

double Rms(const Sig& s)
{
    if (s.empty()) return 0;
    double sum = 0;
    for (double x : s) sum += x * x;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

Sig Sine(double dur, const Curve& freq, const Curve& amp)
{
    Sig out = Silence(dur);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        out[i] = std::sin(phase) * amp(t);
        phase = std::fmod(phase + TAU * freq(t) / RATE, TAU);
    }
    return out;
}

Sig Harmonics(double dur, const Curve& freq, const std::function<double(int, double)>& weight, int maxHarmonic)
{
    Sig out = Silence(dur);
    double phase = 0;
    const double limit = 0.42 * RATE;  // stay well under Nyquist: no folding back
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        double f = freq(t);
        double sum = 0;
        for (int n = 1; n <= maxHarmonic && n * f < limit; ++n) {
            double w = weight(n, t);
            if (w != 0) sum += w * std::sin(n * phase);
        }
        out[i] = sum;
        phase = std::fmod(phase + TAU * f / RATE, TAU);
    }
    return out;
}

Sig Glock(double f, double dur, double decay, double brightness)
{
    static constexpr double ratios[] = {1.0, 2.756, 5.404, 8.933};
    static constexpr double amps[] = {1.0, 0.42, 0.18, 0.07};
    Sig out = Silence(dur);
    for (int m = 0; m < 4; ++m) {
        double fm = f * ratios[m];
        if (fm > 0.42 * RATE) continue;
        double a = amps[m] * (m == 0 ? 1.0 : brightness);
        double tau = decay / (1.0 + 1.8 * m);
        for (size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / RATE;
            out[i] += a * AttackDecay(t, 0.0015, tau) * std::sin(TAU * fm * t);
        }
    }
    return out;
}

Sig Marimba(double f, double dur, double decay, Rng& rng)
{
    Sig out = Silence(dur);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        double body = AttackDecay(t, 0.0008, decay) * std::sin(TAU * f * t);
        double over = 0.22 * AttackDecay(t, 0.0008, decay * 0.28) * std::sin(TAU * f * 3.98 * t);
        double high = f * 9.9 < 0.42 * RATE ? 0.05 * AttackDecay(t, 0.0005, decay * 0.09) * std::sin(TAU * f * 9.9 * t) : 0.0;
        out[i] = body + over + high;
    }
    // The mallet's tap: a few milliseconds of noise around the bar's brightest region.
    Sig tap = Noise(0.006, rng);
    Filter(tap, Svf::BandPass, [f](double) { return std::min(f * 4.0, 9000.0); }, 1.2);
    Shape(tap, [](double t) { return AttackDecay(t, 0.0003, 0.0015); });
    Mix(out, tap, 0.0, 0.35);
    return out;
}

Sig Coin(double f, double dur, double decay)
{
    Sig out = Silence(dur);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        // Two close partials beat against each other: the shimmer of a small metal disc.
        double s = AttackDecay(t, 0.001, decay) * (std::sin(TAU * f * t) + 0.8 * std::sin(TAU * f * 1.0062 * t));
        s += 0.45 * AttackDecay(t, 0.001, decay * 0.45) * std::sin(TAU * f * 2.31 * t);
        if (f * 3.87 < 0.42 * RATE) s += 0.2 * AttackDecay(t, 0.001, decay * 0.25) * std::sin(TAU * f * 3.87 * t);
        out[i] = 0.55 * s;
    }
    return out;
}

Sig Brass(double f, double dur, double attack, double release, double brightness, double vibratoDepth)
{
    Curve freq = [f, vibratoDepth](double t) {
        double depth = vibratoDepth * std::clamp((t - 0.18) / 0.25, 0.0, 1.0);
        return f * (1.0 + depth * std::sin(TAU * 5.3 * t));
    };
    auto weight = [attack, brightness, dur, release](int n, double t) {
        // The spectrum opens as the player blows in, then settles a little.
        double open = std::clamp(t / (attack * 1.6), 0.0, 1.0);
        double b = 0.6 + (brightness - 0.6) * open * (1.0 - 0.2 * std::clamp((t - attack * 2) / 0.6, 0.0, 1.0));
        double amp = Swell(t, attack, dur - release, release);
        return amp * std::exp(-(n - 1) / b) / n;
    };
    return Harmonics(dur, freq, weight, 30);
}

Sig Pad(double f, double dur, double attack, double release)
{
    Sig out = Silence(dur);
    for (double detune : {-0.0032, 0.0029}) {
        Curve freq = [f, detune](double t) { return f * (1.0 + detune) * (1.0 + 0.0025 * std::sin(TAU * 4.8 * t)); };
        auto weight = [attack, release, dur](int n, double t) {
            return Swell(t, attack, dur - release, release) * std::exp(-(n - 1) / 3.0) / std::pow(n, 1.3);
        };
        Mix(out, Harmonics(dur, freq, weight, 16), 0.0, 0.5);
    }
    return out;
}

Sig Noise(double dur, Rng& rng)
{
    Sig out = Silence(dur);
    for (double& x : out) x = rng.Bipolar();
    return out;
}

double Svf::Process(double x, double cutoff)
{
    double fc = std::clamp(cutoff, 20.0, 0.45 * RATE);
    double g = std::tan(std::numbers::pi * fc / RATE);
    double a1 = 1.0 / (1.0 + g * (g + _k));
    double a2 = g * a1;
    double a3 = g * a2;
    double v3 = x - _ic2;
    double v1 = a1 * _ic1 + a2 * v3;
    double v2 = _ic2 + a2 * _ic1 + a3 * v3;
    _ic1 = 2 * v1 - _ic1;
    _ic2 = 2 * v2 - _ic2;
    switch (_mode) {
    case LowPass: return v2;
    case BandPass: return v1;
    case HighPass: return x - _k * v1 - v2;
    }
    return v2;
}

void Filter(Sig& s, Svf::Mode mode, const Curve& cutoff, double q)
{
    Svf f(mode, q);
    for (size_t i = 0; i < s.size(); ++i) s[i] = f.Process(s[i], cutoff(static_cast<double>(i) / RATE));
}

void HighPass(Sig& s, double hz)
{
    double a = std::exp(-TAU * hz / RATE);
    double prevIn = 0, prevOut = 0;
    for (double& x : s) {
        double y = a * (prevOut + x - prevIn);
        prevIn = x;
        prevOut = y;
        x = y;
    }
}

void LowPass(Sig& s, double hz)
{
    double a = std::exp(-TAU * hz / RATE);
    double y = 0;
    for (double& x : s) {
        y = (1 - a) * x + a * y;
        x = y;
    }
}

void Shape(Sig& s, const Curve& amp)
{
    for (size_t i = 0; i < s.size(); ++i) s[i] *= amp(static_cast<double>(i) / RATE);
}

namespace {

class Comb {
public:
    Comb(int length, double feedback, double damping) : _buf(static_cast<size_t>(length), 0.0), _fb(feedback), _damp(damping) {}
    double Process(double x)
    {
        double out = _buf[_i];
        _store = out * (1 - _damp) + _store * _damp;
        _buf[_i] = x + _store * _fb;
        _i = (_i + 1) % _buf.size();
        return out;
    }

private:
    Sig _buf;
    double _fb, _damp, _store = 0;
    size_t _i = 0;
};

class Allpass {
public:
    explicit Allpass(int length) : _buf(static_cast<size_t>(length), 0.0) {}
    double Process(double x)
    {
        double held = _buf[_i];
        double out = held - x;
        _buf[_i] = x + held * 0.5;
        _i = (_i + 1) % _buf.size();
        return out;
    }

private:
    Sig _buf;
    size_t _i = 0;
};

}  // namespace

void Room(Sig& s, double wet, double size, double damping, double tail)
{
    double dryRms = Rms(s);
    s.resize(s.size() + static_cast<size_t>(Samples(tail)), 0.0);
    static constexpr int combLengths[] = {1116, 1188, 1277, 1356, 1422, 1491};
    static constexpr int allpassLengths[] = {556, 441, 341};
    std::vector<Comb> combs;
    for (int len : combLengths) combs.emplace_back(static_cast<int>(len * size), 0.78, damping);
    std::vector<Allpass> allpasses;
    for (int len : allpassLengths) allpasses.emplace_back(len);
    Sig rev(s.size(), 0.0);
    for (size_t i = 0; i < s.size(); ++i) {
        double acc = 0;
        for (Comb& c : combs) acc += c.Process(s[i]);
        for (Allpass& a : allpasses) acc = a.Process(acc);
        rev[i] = acc;
    }
    // Level the room against the dry sound, so `wet` means the same for every effect.
    double revRms = Rms(rev);
    if (revRms > 0 && dryRms > 0) Scale(rev, dryRms / revRms);
    for (size_t i = 0; i < s.size(); ++i) s[i] += wet * rev[i];
}

}  // namespace sfx
