#include <gtest/gtest.h>

#include "framework/ManualSingletonMono.h"
#include "framework/MonoSingleton.h"
#include "framework/Singleton.h"
#include "framework/SingletonMono.h"
#include "framework/TypeName.h"
#include "SceneFixture.h"

using namespace AFramework;
using framework_tests::SceneFixture;

namespace test_types {
struct AutoMade : SingletonMono<AutoMade> {
    int awakeCount = 0;
    AutoMade* seenInAwake = nullptr;
    void Awake() override
    {
        ++awakeCount;
        seenInAwake = instance();  // a manager that reaches for itself while it wakes
    }
};
struct Found : MonoSingleton<Found> {};
struct Manual : ManualSingletonMono<Manual> {};
struct Plain : Singleton<Plain> {
    static inline int constructed = 0;
    int value = 7;
    Plain() { ++constructed; }
};
template <class T> struct Box {};
}  // namespace test_types

using test_types::AutoMade;
using test_types::Found;
using test_types::Manual;
using test_types::Plain;

using SingletonTest = SceneFixture;

TEST_F(SingletonTest, SingletonMonoMakesExactlyOneWhenTheSceneHasNone)
{
    EXPECT_FALSE(AutoMade::IsInstanceValid());
    AutoMade* first = AutoMade::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(AutoMade::IsInstanceValid());
    EXPECT_EQ(scene->ObjectCount(), 1u);
    EXPECT_EQ(first->gameObject()->name(), "AutoMade");
    EXPECT_EQ(first->awakeCount, 1);
    EXPECT_EQ(first->seenInAwake, first);
    EXPECT_EQ(AutoMade::instance(), first);
    EXPECT_EQ(AutoMade::I(), first);
    EXPECT_EQ(scene->ObjectCount(), 1u);
}

TEST_F(SingletonTest, SingletonMonoKeepsTheFirstFoundAndReplacesItOnlyOnceDestroyed)
{
    auto* a = scene->CreateGameObject("a")->AddComponent<AutoMade>();
    auto* b = scene->CreateGameObject("b")->AddComponent<AutoMade>();
    EXPECT_EQ(AutoMade::instance(), a);
    EXPECT_EQ(scene->ObjectCount(), 2u);  // the second one is neither used nor destroyed

    scene->Destroy(a->gameObject());
    EXPECT_EQ(AutoMade::instance(), a) << "alive until the end of the frame";
    scene->FlushDestroyed();
    EXPECT_FALSE(AutoMade::IsInstanceValid());
    EXPECT_EQ(AutoMade::instance(), b);

    scene->Destroy(b->gameObject());
    scene->FlushDestroyed();
    AutoMade* made = AutoMade::instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "AutoMade");
    EXPECT_EQ(scene->ObjectCount(), 1u);
}

TEST_F(SingletonTest, SingletonMonoSkipsAnInactiveObject)
{
    auto* hidden = scene->CreateGameObject("hidden");
    hidden->SetActive(false);
    auto* sleeping = hidden->AddComponent<AutoMade>();
    AutoMade* used = AutoMade::instance();
    EXPECT_NE(used, sleeping);
    EXPECT_EQ(scene->ObjectCount(), 2u);
}

TEST_F(SingletonTest, SingletonMonoFindNeverMakesAndTakesAnInactiveOneOnlyAsALastResort)
{
    EXPECT_EQ(AutoMade::Find(), nullptr);
    EXPECT_EQ(scene->ObjectCount(), 0u) << "nothing is made";

    auto* hidden = scene->CreateGameObject("hidden");
    hidden->SetActive(false);
    auto* sleeping = hidden->AddComponent<AutoMade>();
    EXPECT_EQ(AutoMade::Find(), sleeping) << "an inactive one is better than none";
    EXPECT_FALSE(AutoMade::IsInstanceValid()) << "but it is not kept as the instance";

    auto* awake = scene->CreateGameObject("awake")->AddComponent<AutoMade>();
    EXPECT_EQ(AutoMade::Find(), awake);
    EXPECT_TRUE(AutoMade::IsInstanceValid()) << "an active one is kept";
    EXPECT_EQ(AutoMade::instance(), awake);
    EXPECT_EQ(scene->ObjectCount(), 2u);
}

TEST_F(SingletonTest, ResetNamesTheHostAfterTheType)
{
    auto* a = scene->CreateGameObject("Managers")->AddComponent<AutoMade>();
    a->Reset();
    EXPECT_EQ(a->gameObject()->name(), "AutoMade");
    auto* m = scene->CreateGameObject("Other")->AddComponent<Manual>();
    m->Reset();
    EXPECT_EQ(m->gameObject()->name(), "Manual");
}

TEST_F(SingletonTest, MonoSingletonFindsButNeverMakes)
{
    EXPECT_EQ(Found::instance(), nullptr);
    EXPECT_EQ(scene->ObjectCount(), 0u);

    auto* f = scene->CreateGameObject("f")->AddComponent<Found>();
    EXPECT_EQ(Found::instance(), f) << "an empty search is not remembered";
    EXPECT_EQ(Found::I(), f);

    scene->Destroy(f->gameObject());
    scene->FlushDestroyed();
    EXPECT_EQ(Found::instance(), nullptr);
}

TEST_F(SingletonTest, MonoSingletonCanBeSetDirectly)
{
    auto* a = scene->CreateGameObject("a")->AddComponent<Found>();
    auto* b = scene->CreateGameObject("b")->AddComponent<Found>();
    EXPECT_EQ(Found::instance(), a);
    Found::SetInstance(b);
    EXPECT_EQ(Found::instance(), b);
}

TEST_F(SingletonTest, ManualSingletonKeepsTheFirstAndStaysEmptyOnceItGoes)
{
    EXPECT_EQ(Manual::instance(), nullptr);
    auto* first = scene->CreateGameObject("first")->AddComponent<Manual>();
    auto* second = scene->CreateGameObject("second")->AddComponent<Manual>();
    EXPECT_EQ(Manual::instance(), first);

    scene->Destroy(first->gameObject());
    scene->FlushDestroyed();
    EXPECT_EQ(Manual::instance(), nullptr) << "the second does not take over, nor is it searched for";
    EXPECT_TRUE(second->IsAlive());

    auto* third = scene->CreateGameObject("third")->AddComponent<Manual>();
    EXPECT_EQ(Manual::I(), third) << "a component created later takes the empty slot";

    // Destroying one that is not registered leaves the registration alone.
    scene->Destroy(second->gameObject());
    scene->FlushDestroyed();
    EXPECT_EQ(Manual::instance(), third);
}

TEST_F(SingletonTest, ManualSingletonRegistersWhenItFirstWakes)
{
    auto* host = scene->CreateGameObject("host");
    host->SetActive(false);
    auto* m = host->AddComponent<Manual>();
    EXPECT_EQ(Manual::instance(), nullptr);
    host->SetActive(true);
    EXPECT_EQ(Manual::instance(), m);
    Manual::SetInstance(nullptr);
    EXPECT_EQ(Manual::instance(), nullptr);
}

TEST(Singleton, PlainSingletonIsOneDefaultConstructedObject)
{
    Plain& a = Plain::instance();
    Plain& b = Plain::I();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.value, 7);
    EXPECT_EQ(Plain::constructed, 1);
}

TEST(TypeName, DropsNamespacesKeepsTemplateArguments)
{
    EXPECT_EQ(TypeName<AutoMade>(), "AutoMade");
    EXPECT_EQ(TypeName<int>(), "int");
    EXPECT_EQ(TypeName<test_types::Box<test_types::Found>>(), "Box<test_types::Found>");
}
