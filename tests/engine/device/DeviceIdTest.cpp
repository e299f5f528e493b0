#include <gtest/gtest.h>

#include <cctype>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/device/DeviceId.h"
#include "engine/device/Sha256.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "harness/TempDir.h"

using namespace engine;
using testing_support::TempDir;

namespace {
bool IsHex32(const std::string& s)
{
    if (s.size() != 32) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) return false;
    return true;
}
}  // namespace

TEST(Sha256, KnownDigests)
{
    struct Case {
        std::string input;
        const char* digest;
    };
    // Lengths around the 55/56 and 64-byte block edges, where padding goes wrong.
    for (const Case& c : {
             Case{"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
             Case{"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
             Case{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                  "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
             Case{std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
             Case{std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
             Case{std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
             Case{std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
             Case{std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
             Case{std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
             Case{std::string(120, 'a'), "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
             Case{std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
         })
        EXPECT_EQ(Sha256::HexHash(c.input), c.digest) << "length " << c.input.size();
}

TEST(DeviceId, IsASaltedHashOfTheMachineIdAndNeverTheIdItself)
{
    TempDir dir;
    const std::string raw = "0123456789abcdef0123456789abcdef";
    Files::Write(dir.File("machine-id"), raw + "\n");
    std::string id = DeviceId::Derive({dir.File("machine-id")}, dir.File("device-id"));
    EXPECT_TRUE(IsHex32(id)) << id;
    // SHA-256 of "duomira3d:" + the id, first 128 bits.
    EXPECT_EQ(id, "9584689a459deb85c763bd36ed0083aa");
    EXPECT_EQ(id.find(raw.substr(0, 8)), std::string::npos);
    EXPECT_NE(id, Sha256::HexHash(raw).substr(0, 32)) << "unsalted, it would match other apps' ids";
    EXPECT_EQ(DeviceId::Derive({dir.File("machine-id")}, dir.File("device-id")), id) << "stable";
    EXPECT_FALSE(Files::Exists(dir.File("device-id"))) << "no fallback needed";

    Files::Write(dir.File("other"), "fedcba9876543210fedcba9876543210\n");
    EXPECT_NE(DeviceId::Derive({dir.File("other")}, dir.File("device-id")), id);
}

TEST(DeviceId, SkipsMissingAndUnusableMachineIds)
{
    TempDir dir;
    Files::Write(dir.File("empty"), "\n");
    Files::Write(dir.File("firstboot"), "uninitialized\n");
    Files::Write(dir.File("good"), "  abcabcabcabcabcabcabcabcabcabcab \n");
    std::string id = DeviceId::Derive({dir.File("missing"), dir.File("empty"), dir.File("firstboot"), dir.File("good")},
                                      dir.File("device-id"));
    EXPECT_EQ(id, DeviceId::FromMachineId("abcabcabcabcabcabcabcabcabcabcab"));
}

TEST(DeviceId, WithoutAMachineIdARandomIdIsMadeOnceAndKept)
{
    TempDir dir;
    const std::string fallback = dir.File("data/device-id");
    std::string first = DeviceId::Derive({dir.File("missing")}, fallback);
    ASSERT_TRUE(Files::Exists(fallback));
    std::string stored = Files::Read(fallback).value();
    EXPECT_EQ(first, DeviceId::FromMachineId(stored.substr(0, 32)));
    EXPECT_TRUE(IsHex32(first));
    EXPECT_EQ(DeviceId::Derive({dir.File("missing")}, fallback), first) << "stable across runs";

    TempDir elsewhere;
    EXPECT_NE(DeviceId::Derive({}, elsewhere.File("device-id")), first) << "random per install";

    // A damaged stored id is replaced, with a warning.
    Files::Write(fallback, "not an id");
    LogCapture log;
    std::string replaced = DeviceId::Derive({}, fallback);
    EXPECT_TRUE(log.Contains("unusable", LogLevel::Warning));
    EXPECT_TRUE(IsHex32(replaced));
    EXPECT_EQ(DeviceId::Derive({}, fallback), replaced);
}

TEST(DeviceId, GetIsStableAndHidesThisMachinesId)
{
    TempDir data;  // in case this machine has no machine id and the fallback file is written
    DataFolder::Set(data.path());
    std::string id = DeviceId::Get();
    DataFolder::Set("");
    EXPECT_TRUE(IsHex32(id)) << id;
    EXPECT_EQ(DeviceId::Get(), id);
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::string raw;
        std::ifstream(file) >> raw;
        if (raw.empty()) continue;
        EXPECT_EQ(id.find(raw), std::string::npos) << file;
        EXPECT_EQ(raw.find(id), std::string::npos) << file;
    }
}
