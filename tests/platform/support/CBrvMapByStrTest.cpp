#include <sip/platform/support/CBrvMapByStr.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
            map.erase("a"); // the current entry, first of the map
            EXPECT_EQ(map.getKey(), nullptr);
        }
        if (key == "b") {
            map.erase("c"); // an entry still ahead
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
    EXPECT_EQ(map.erase("k", &taken), -1);
    EXPECT_EQ(taken, nullptr);
    EXPECT_EQ(map.getFirst(), nullptr);
}
