/*
 * Checks that what goes into a Synchronized<Pair> comes out unchanged, by field, as a whole copy
 * or through a callback. A second thread then writes while the test's own thread reads, to show
 * that no read falls between the two halves of a write.
 */
#include "platform/Synchronized.h"

#include <gtest/gtest.h>

#include <QString>

#include <thread>

namespace {

// Two fields that a writer keeps equal: a reader that saw half a write
// would find them apart.
struct Pair {
    int first = 0;
    int second = 0;
    QString name;
};

} // namespace

TEST(SynchronizedTest, FieldsAndWholeValueGoInAndOutAsSet)
{
    Synchronized<Pair> value(Pair{1, 2, QStringLiteral("a")});
    EXPECT_EQ(value.Get(&Pair::second), 2);
    value.Set(&Pair::name, QStringLiteral("b"));
    value.Set(&Pair::first, 7);
    const Pair whole = value.Get();
    EXPECT_EQ(whole.first, 7);
    EXPECT_EQ(whole.second, 2);
    EXPECT_EQ(whole.name, QStringLiteral("b"));

    value.Set(Pair{3, 4, QString()});
    EXPECT_EQ(value.Read([](const Pair& p) { return p.first + p.second; }), 7);
    // Write hands back the callback's own result, here true because "c" has one character.
    EXPECT_TRUE(value.Write([](Pair& p) {
        p.name = QStringLiteral("c");
        return p.name.size() == 1;
    }));
    EXPECT_EQ(value.Get(&Pair::name), QStringLiteral("c"));
}

TEST(SynchronizedTest, ReadersNeverSeeHalfAWrite)
{
    Synchronized<Pair> value;
    std::thread writer([&value] {
        for (int i = 1; i <= 20000; ++i)
            value.Write([i](Pair& p) {
                p.first = i;
                p.second = i;
            });
    });
    int torn = 0;
    for (int i = 0; i < 20000; ++i) {
        const Pair seen = value.Get();
        // Each torn read adds one, whether seen in a copy or inside a callback.
        torn += seen.first != seen.second;
        torn += value.Read([](const Pair& p) { return p.first != p.second; });
    }
    // Joined first, so the last write, 20000, is surely in.
    writer.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(value.Get(&Pair::first), 20000);
}
