#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/mesh/MeshRecipe.h"

using namespace engine;

TEST(MeshRecipe, ParsesPartsWithTheirParameters)
{
    const char* text = R"({
      "name": "Apple", "rot": [-90, 180, 0], "scale": 1.5,
      "parts": [
        {"shape": "sphere", "size": [1, 0.9, 1], "pos": [0, 0.1, 0], "rot": [0, 0, 10], "color": "#E8403A"},
        {"shape": "cylinder", "size": [0.1, 0.3, 0.1], "bevel": 0.2, "color": "#6B3E1E", "segments": 6},
        {"shape": "star", "points": 6, "inner": 0.4, "bevel": 0.1, "flat": true},
        {"shape": "lathe", "profile": [[0, -0.5], [0.5, 0], [0, 0.5]]},
        {"shape": "extrude", "outline": [[-0.5, -0.5], [0.5, -0.5], [0, 0.5]]},
        {"shape": "ellipsoid"}
      ]})";
    std::optional<MeshRecipe> r = ParseMeshRecipe(text);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->name, "Apple");
    EXPECT_EQ(r->rot, Vec3(-90, 180, 0));
    EXPECT_FLOAT_EQ(r->scale, 1.5f);
    ASSERT_EQ(r->parts.size(), 6u);
    const MeshPart& body = r->parts[0];
    EXPECT_EQ(body.shape, MeshShape::Sphere);
    EXPECT_EQ(body.size, Vec3(1, 0.9f, 1));
    EXPECT_EQ(body.pos, Vec3(0, 0.1f, 0));
    EXPECT_EQ(body.rot, Vec3(0, 0, 10));
    EXPECT_NEAR(body.color.r, 0xE8 / 255.0f, 1e-6f);
    EXPECT_NEAR(body.color.b, 0x3A / 255.0f, 1e-6f);
    EXPECT_EQ(r->parts[1].shape, MeshShape::Cylinder);
    EXPECT_FLOAT_EQ(r->parts[1].bevel, 0.2f);
    EXPECT_EQ(r->parts[1].segments, 6);
    EXPECT_EQ(r->parts[2].points, 6);
    EXPECT_FLOAT_EQ(r->parts[2].inner, 0.4f);
    EXPECT_TRUE(r->parts[2].flat);
    EXPECT_EQ(r->parts[3].profile.size(), 3u);
    EXPECT_EQ(r->parts[4].outline.size(), 3u);
    EXPECT_EQ(r->parts[5].shape, MeshShape::Sphere);
}

TEST(MeshRecipe, MissingFieldsTakeDefaults)
{
    std::optional<MeshRecipe> r = ParseMeshRecipe(R"({"name": "Cube", "parts": [{"shape": "box"}, {"shape": "polygon"}]})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->rot, Vec3());
    EXPECT_FLOAT_EQ(r->scale, 1.0f);
    EXPECT_EQ(r->parts[0].size, Vec3::One());
    EXPECT_EQ(r->parts[0].pos, Vec3());
    EXPECT_EQ(r->parts[0].color, Color::White());
    EXPECT_FALSE(r->parts[0].flat);
    EXPECT_EQ(r->parts[1].points, 6);  // a polygon is a hexagon unless told
}

TEST(MeshRecipe, ShapeNamesRoundTrip)
{
    for (MeshShape s : {MeshShape::Sphere, MeshShape::Box, MeshShape::RoundBox, MeshShape::Cylinder, MeshShape::Cone,
                        MeshShape::Capsule, MeshShape::Egg, MeshShape::Teardrop, MeshShape::Torus, MeshShape::Lathe,
                        MeshShape::Star, MeshShape::Heart, MeshShape::Crescent, MeshShape::Polygon, MeshShape::Extrude}) {
        MeshShape back;
        ASSERT_TRUE(MeshShapeFromName(MeshShapeName(s), back)) << MeshShapeName(s);
        EXPECT_EQ(back, s);
    }
    MeshShape unused;
    EXPECT_FALSE(MeshShapeFromName("blob", unused));
}

TEST(MeshRecipe, MalformedRecipesAreRejectedWithAReason)
{
    struct Case { const char* text; const char* reason; };
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{\"name\": \"A\", \"parts\": [", "not valid JSON"},
        {"[1, 2]", "JSON object"},
        {R"({"parts": [{"shape": "box"}]})", "\"name\""},
        {R"({"name": "", "parts": [{"shape": "box"}]})", "\"name\""},
        {R"({"name": 3, "parts": [{"shape": "box"}]})", "\"name\""},
        {R"({"name": "A"})", "\"parts\""},
        {R"({"name": "A", "parts": []})", "\"parts\""},
        {R"({"name": "A", "parts": {"shape": "box"}})", "\"parts\""},
        {R"({"name": "A", "parts": [7]})", "part 0: must be an object"},
        {R"({"name": "A", "parts": [{"size": [1, 1, 1]}]})", "\"shape\""},
        {R"({"name": "A", "parts": [{"shape": "blob"}]})", "unknown shape \"blob\""},
        {R"({"name": "A", "parts": [{"shape": "box"}, {"shape": "box", "size": [1, 1]}]})", "part 1: \"size\""},
        {R"({"name": "A", "parts": [{"shape": "box", "size": [1, 0, 1]}]})", "\"size\"[1]"},
        {R"({"name": "A", "parts": [{"shape": "box", "size": [1, -2, 1]}]})", "\"size\"[1]"},
        {R"({"name": "A", "parts": [{"shape": "box", "pos": [0, "up", 0]}]})", "\"pos\""},
        {R"({"name": "A", "parts": [{"shape": "box", "color": "red"}]})", "\"color\""},
        {R"({"name": "A", "parts": [{"shape": "box", "color": "#12345"}]})", "\"color\""},
        {R"({"name": "A", "parts": [{"shape": "box", "flat": 1}]})", "\"flat\""},
        {R"({"name": "A", "parts": [{"shape": "sphere", "segments": 2}]})", "\"segments\""},
        {R"({"name": "A", "parts": [{"shape": "sphere", "segments": 8.5}]})", "\"segments\""},
        {R"({"name": "A", "parts": [{"shape": "torus", "tube": 0}]})", "\"tube\""},
        {R"({"name": "A", "parts": [{"shape": "torus", "arc": 400}]})", "\"arc\""},
        {R"({"name": "A", "parts": [{"shape": "roundbox", "radius": 1.5}]})", "\"radius\""},
        {R"({"name": "A", "parts": [{"shape": "cone", "top": -0.1}]})", "\"top\""},
        {R"({"name": "A", "parts": [{"shape": "star", "points": 2}]})", "\"points\""},
        {R"({"name": "A", "parts": [{"shape": "crescent", "inner": 0.2}]})", "\"inner\""},
        {R"({"name": "A", "parts": [{"shape": "lathe"}]})", "\"profile\""},
        {R"({"name": "A", "parts": [{"shape": "lathe", "profile": [[0, 0]]}]})", "\"profile\""},
        {R"({"name": "A", "parts": [{"shape": "lathe", "profile": [[-0.1, 0], [0, 0.5]]}]})", "outside"},
        {R"({"name": "A", "parts": [{"shape": "lathe", "profile": [[0.2, 0], [0.2, 0]]}]})", "repeats"},
        {R"({"name": "A", "parts": [{"shape": "extrude", "outline": [[0, 0], [1, 0]]}]})", "\"outline\""},
        {R"({"name": "A", "parts": [{"shape": "extrude", "outline": [[0, 0.5], [0.5, -0.5], [-0.5, -0.5]]}]})",
         "counter-clockwise"},
        {R"({"name": "A", "parts": [{"shape": "extrude", "outline": [[0, 0], "x", [0, 0.5]]}]})", "[a, b] pair"},
        {R"({"name": "A", "scale": 0, "parts": [{"shape": "box"}]})", "\"scale\""},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(ParseMeshRecipe(c.text, "test.json")) << c.text;
        ASSERT_EQ(log.Lines().size(), 1u) << c.text;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.Contains("test.json")) << log.Lines()[0].text;
        EXPECT_TRUE(log.Contains(c.reason)) << c.text << " -> " << log.Lines()[0].text;
    }
}
