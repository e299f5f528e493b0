// sfxgen: writes the game's sound effects, or checks that the ones on disk are what it writes.
//   sfxgen --out DIR     render every clip to DIR/<name>.wav (16-bit, 44.1 kHz, mono)
//   sfxgen --check DIR   exit 1 when a clip in DIR is missing or differs from a fresh render
//   sfxgen --list        the clip names
// After changing a recipe: cmake --build BUILD --target sfxgen && BUILD/tools/sfxgen/sfxgen --out assets/sounds
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "Clips.h"

namespace {

void Put32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, std::uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

std::string Wav(const std::vector<std::int16_t>& pcm)
{
    std::string out;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    out += "RIFF";
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, sfx::RATE);
    Put32(out, sfx::RATE * 2);
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (std::int16_t s : pcm) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int Write(const std::filesystem::path& dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const sfx::ClipRecipe& r : sfx::Recipes()) {
        std::vector<std::int16_t> pcm = sfx::Render(r);
        std::filesystem::path file = dir / (std::string(r.name) + ".wav");
        std::ofstream out(file, std::ios::binary);
        out << Wav(pcm);
        if (!out) {
            std::cerr << "sfxgen: cannot write " << file << "\n";
            return 1;
        }
        std::printf("%-20s %6.3f s\n", std::string(r.name).c_str(), static_cast<double>(pcm.size()) / sfx::RATE);
    }
    return 0;
}

int Check(const std::filesystem::path& dir)
{
    int bad = 0;
    for (const sfx::ClipRecipe& r : sfx::Recipes()) {
        std::string expected = Wav(sfx::Render(r));
        std::filesystem::path file = dir / (std::string(r.name) + ".wav");
        std::string actual = ReadAll(file);
        if (actual.size() != expected.size() || actual.compare(0, 44, expected, 0, 44) != 0) {
            std::cerr << "sfxgen: " << file << " is missing or has another length; run sfxgen --out\n";
            ++bad;
            continue;
        }
        // Another maths library may round a last bit differently; anything more is a real change.
        for (size_t i = 44; i + 1 < actual.size(); i += 2) {
            auto sample = [](const std::string& s, size_t at) {
                return static_cast<int>(static_cast<std::int16_t>(static_cast<std::uint16_t>(
                    static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8))));
            };
            if (std::abs(sample(actual, i) - sample(expected, i)) > 2) {
                std::cerr << "sfxgen: " << file << " differs from its recipe; run sfxgen --out\n";
                ++bad;
                break;
            }
        }
    }
    return bad ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--list") {
        for (const sfx::ClipRecipe& r : sfx::Recipes()) std::cout << r.name << "\n";
        return 0;
    }
    if ((mode == "--out" || mode == "--check") && argc > 2) return mode == "--out" ? Write(argv[2]) : Check(argv[2]);
    std::cerr << "usage: sfxgen --out DIR | --check DIR | --list\n";
    return 2;
}
