/*
 * Checks a map that takes both texts and integers as keys and can be walked in insertion order.
 * The map holds plain pointers to values that the tests own, and a null pointer stands for "not
 * found" and for the end of a walk. The walk's position lives in the map itself: getFirst sets it,
 * getNext moves it, and getKey and getIntKey read the entry it stands on. The tests go from single
 * rules to a long random run against a simple model.
 */
#include <sip/platform/support/CBrvMapByStr.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lists the keys in walking order. getKey gives null for an integer key, which is then written
// with a '#', so the integer 7 becomes "#7" and cannot be taken for the text "7".
std::vector<std::string> walk(CBrvMapByStr& map)
{
    std::vector<std::string> keys;
    for (void* value = map.getFirst(); value != nullptr; value = map.getNext()) {
        keys.push_back(map.getKey() ? map.getKey() : "#" + std::to_string(map.getIntKey()));
    }
    return keys;
}

} // namespace

TEST(CBrvMapByStr, NeverOverwritesOnInsert)
{
    int first = 1, second = 2;
    CBrvMapByStr map;
    EXPECT_EQ(map.insert("call-1@host", &first), 0);
    // A key already present gives 1 and the first value stays, as the find below shows. A null key
    // is refused with -1.
    EXPECT_EQ(map.insert("call-1@host", &second), 1);
    EXPECT_EQ(map.find("call-1@host"), &first);
    EXPECT_EQ(map.insert(static_cast<char const*>(nullptr), &first), -1);
    EXPECT_EQ(map.count(), 1u);
}

TEST(CBrvMapByStr, CopiesItsKeys)
{
    int value = 1;
    CBrvMapByStr map;
    std::string key = "z9hG4bK-1";
    map.insert(key.c_str(), &value);
    // Changes the caller's text after the insert; a map that kept only the pointer would now know
    // the entry by the wrong key.
    key[0] = 'X';
    EXPECT_EQ(map.find("z9hG4bK-1"), &value);
    EXPECT_EQ(map.find(key.c_str()), nullptr);
}

TEST(CBrvMapByStr, KeepsIntegerKeysApartFromTexts)
{
    int number = 1, text = 2;
    CBrvMapByStr map;
    EXPECT_EQ(map.insert(12, &number), 0);
    EXPECT_EQ(map.insert("12", &text), 0);
    EXPECT_EQ(map.find(12), &number);
    EXPECT_EQ(map.find("12"), &text);
    EXPECT_EQ(map.erase(12), 0);
    EXPECT_EQ(map.find("12"), &text);
    EXPECT_EQ(map.erase(12), -1);
}

TEST(CBrvMapByStr, WalksInInsertionOrder)
{
    int v = 0;
    CBrvMapByStr map;
    for (char const* key : {"c", "a", "b"}) {
        map.insert(key, &v);
    }
    map.insert(7, &v);
    EXPECT_EQ(walk(map), (std::vector<std::string>{"c", "a", "b", "#7"}));
}

TEST(CBrvMapByStr, WalkSurvivesErasureAndLookups)
{
    int v = 0;
    CBrvMapByStr map;
    for (char const* key : {"a", "b", "c", "d"}) {
        map.insert(key, &v);
    }
    std::vector<std::string> seen;
    for (void* value = map.getFirst(); value != nullptr; value = map.getNext()) {
        std::string const key = map.getKey();
        seen.push_back(key);
        EXPECT_EQ(map.find("d"), &v); // a lookup does not move the walk
        if (key == "a") {
            // Erasing the entry the walk stands on leaves it without a key, yet the next getNext
            // must still reach "b". The key was copied into a string above, so it can be used
            // after the erase.
            map.erase("a"); // the current entry, first of the map
            EXPECT_EQ(map.getKey(), nullptr);
        }
        if (key == "b") {
            map.erase("c"); // an entry still ahead
            // An entry added during the walk goes to the end and is still met, so "e" follows "d"
            // while the erased "c" is left out.
            map.insert("e", &v);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "d", "e"}));
}

TEST(CBrvMapByStr, EraseHandsBackTheValue)
{
    int v = 0;
    CBrvMapByStr map;
    map.insert("k", &v);
    void* taken = nullptr;
    EXPECT_EQ(map.erase("k", &taken), 0);
    EXPECT_EQ(taken, &v);
    // taken still holds the address from the erase before, so this also shows that a failed erase
    // sets it to null.
    EXPECT_EQ(map.erase("k", &taken), -1);
    EXPECT_EQ(taken, nullptr);
    EXPECT_EQ(map.getFirst(), nullptr);
}

TEST(CBrvMapByStr, EraseHoldingTakesOutOnlyThatValue)
{
    int mine = 1, other = 2;
    CBrvMapByStr map;
    map.insert(7, &other);
    map.insert("7", &mine);
    // Integer key 7 holds other, so asking for mine must fail and leave the entry in place. The
    // text key "7" does hold mine, but it is a different key and must not be touched either.
    EXPECT_EQ(map.eraseHolding(7, &mine), -1);
    EXPECT_EQ(map.find(7), &other);
    EXPECT_EQ(map.eraseHolding(8, &mine), -1);
    EXPECT_EQ(map.eraseHolding(7, &other), 0);
    EXPECT_EQ(map.find(7), nullptr);
    EXPECT_EQ(walk(map), (std::vector<std::string>{"7"}));
}

TEST(CBrvMapByStr, ErasedIntegerEntriesComeBackAsNewOnes)
{
    // More entries go than the map keeps for reuse; those that come back hold their own keys.
    int values[40] = {};
    CBrvMapByStr map;
    for (int i = 0; i < 40; ++i) {
        map.insert(i, &values[i]);
    }
    for (int i = 0; i < 40; i += 2) {
        map.erase(i);
    }
    map.insert("text", &values[0]);
    for (int i = 100; i < 130; ++i) {
        EXPECT_EQ(map.insert(i, &values[i - 100]), 0);
    }
    // Of 40 entries 20 were erased, then one text and 30 integers were added: 40 - 20 + 1 + 30 =
    // 51.
    EXPECT_EQ(map.count(), 51u);
    EXPECT_EQ(map.find(0), nullptr);
    EXPECT_EQ(map.find(1), &values[1]);
    EXPECT_EQ(map.find(129), &values[29]);
    EXPECT_EQ(map.find("text"), &values[0]);
    std::vector<std::string> const keys = walk(map);
    ASSERT_EQ(keys.size(), 51u);
    // The odd numbers 1 to 39 fill places 0 to 19. The text comes next and then the new integers,
    // so reused entries must join at the end and not at their old places.
    EXPECT_EQ(keys[19], "#39");
    EXPECT_EQ(keys[20], "text");
    EXPECT_EQ(keys[21], "#100");
    map.clear();
    EXPECT_EQ(map.insert(1, &values[1]), 0);
    EXPECT_EQ(walk(map), (std::vector<std::string>{"#1"}));
}

TEST(CBrvMapByStr, AgreesWithAModelOverManyOperations)
{
    // Random inserts, erasures and lookups of text and integer keys, checked against a plain model
    // of the same entries in insertion order.
    struct Entry
    {
        bool isInt;
        int number;
        std::string text;
        void* value;
    };
    std::vector<Entry> model;
    // Finds a key's place in the model, or -1. The kind of key is compared first, so an integer
    // never matches a text.
    auto position = [&](bool isInt, int number, std::string const& text) {
        for (std::size_t i = 0; i < model.size(); ++i) {
            if (model[i].isInt == isInt && (isInt ? model[i].number == number : model[i].text == text)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };

    CBrvMapByStr map;
    // The values are addresses in this vector and so never null, which matters because a null
    // value would end the closing walk early.
    std::vector<int> values(64);
    unsigned int seed = 12345;
    auto next = [&seed] {
        // A small generator with a fixed start, so each run repeats the same operations. The
        // unsigned product wraps by definition, and the shift drops the low bits, which vary least
        // in such a generator.
        return (seed = seed * 1103515245u + 12345u) >> 16;
    };
    for (int round = 0; round < 20000; ++round) {
        bool const isInt = next() % 2 == 0;
        // Only 300 integers, from -150 to 149, and 300 texts are drawn, so over 20000 rounds keys
        // come up again and both hits and misses occur.
        int const number = static_cast<int>(next() % 300) - 150;
        std::string const text = "z9hG4bK" + std::to_string(next() % 300);
        void* const value = &values[next() % values.size()];
        int const at = position(isInt, number, text);
        switch (next() % 3) {
        case 0: {
            int const result = isInt ? map.insert(number, value) : map.insert(text.c_str(), value);
            ASSERT_EQ(result, at < 0 ? 0 : 1);
            if (at < 0) {
                model.push_back(Entry{isInt, number, text, value});
            }
            break;
        }
        case 1: {
            void* taken = nullptr;
            int const result = isInt ? map.erase(number, &taken) : map.erase(text.c_str(), &taken);
            ASSERT_EQ(result, at < 0 ? -1 : 0);
            ASSERT_EQ(taken, at < 0 ? nullptr : model[static_cast<std::size_t>(at)].value);
            if (at >= 0) {
                model.erase(model.begin() + at);
            }
            break;
        }
        default:
            ASSERT_EQ(isInt ? map.find(number) : map.find(text.c_str()),
                      at < 0 ? nullptr : model[static_cast<std::size_t>(at)].value);
        }
        ASSERT_EQ(map.count(), model.size());
    }
    std::size_t i = 0;
    for (void* value = map.getFirst(); value != nullptr; value = map.getNext(), ++i) {
        ASSERT_LT(i, model.size());
        // Only 64 values serve all entries, so an equal value does not prove the right entry; the
        // key is compared too.
        EXPECT_EQ(value, model[i].value);
        if (model[i].isInt) {
            EXPECT_EQ(map.getKey(), nullptr);
            EXPECT_EQ(map.getIntKey(), model[i].number);
        } else {
            EXPECT_EQ(map.getKey(), model[i].text);
        }
    }
    EXPECT_EQ(i, model.size());
}

TEST(CBrvMapByStr, ClearForgetsEverything)
{
    int v = 0;
    CBrvMapByStr map;
    for (int key = 0; key < 100; ++key) {
        map.insert(key, &v);
    }
    // Puts the walk on an entry before clearing, so that getNext below would show a position left
    // behind.
    map.getFirst();
    map.clear();
    EXPECT_EQ(map.count(), 0u);
    EXPECT_EQ(map.getNext(), nullptr);
    EXPECT_EQ(map.find(5), nullptr);
    EXPECT_EQ(map.insert(5, &v), 0);
    EXPECT_EQ(map.find(5), &v);
}
