// Edge lists: nodes named by any token in order of first appearance, the
// third column as the weight, comments and line ends of every kind, and the
// located messages for lines that are not edges.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "tests/topology/topology_test_support.h"

namespace {

using namespace topologytest;

// The text mixes a comment line, an empty line, tabs, leading blanks, a trailing comment and a
// CRLF end, none of which may shift the numbering.
TEST(EdgeListFile, NodesAreNumberedByFirstAppearance)
{
    const Topology topology = loadText("cities.edges",
        "# written by hand\n"
        "Sydney Perth 3290\n"
        "\n"
        "Perth\tDarwin  2650   # the long way\n"
        "   Darwin Sydney 3150\r\n"
        "Hobart Sydney 1060\n");
    EXPECT_EQ(topology.format, TopologyFormat::EdgeList);
    EXPECT_EQ(topology.weightRule, "weight");
    EXPECT_EQ(labelsOf(topology), (std::vector<std::string>{"Sydney", "Perth", "Darwin", "Hobart"}));
    // Ends are written 1-based with the smaller first, and links come in the order of their ends:
    // "Darwin Sydney 3150" joins nodes 3 and 1 and reads "1-3:3150".
    EXPECT_EQ(linkTexts(topology), (std::vector<std::string>{"1-2:3290", "1-3:3150", "1-4:1060", "2-3:2650"}));
    for (const TopologyNode& node : topology.nodes)
        EXPECT_FALSE(node.hasCoordinates());
}

TEST(EdgeListFile, AnyTokenNamesANode)
{
    // Numerals are names like any others, so "10" becomes node 1 and "-1" node 3. The '#' ends the
    // token "a" without a blank before it. "hops" is asked for, which gives each link weight 1.
    const Topology topology = loadText("tokens.edges", "10 2\n2 -1\n\xC3\xA9t\xC3\xA9 [x]\n10 a#comment\n", "hops");
    EXPECT_EQ(labelsOf(topology), (std::vector<std::string>{"10", "2", "-1", "\xC3\xA9t\xC3\xA9", "[x]", "a"}));
    EXPECT_EQ(linkTexts(topology), (std::vector<std::string>{"1-2:1", "1-6:1", "2-3:1", "4-5:1"}));
}

// No weight name is passed here, so the loader itself settles on "hops" and records that in
// weightRule.
TEST(EdgeListFile, WithoutAThirdColumnEveryLinkIsOneHop)
{
    const Topology topology = loadText("plain.edges", "a b\nb c\n");
    EXPECT_EQ(topology.weightRule, "hops");
    EXPECT_EQ(linkTexts(topology), (std::vector<std::string>{"1-2:1", "2-3:1"}));
}

TEST(EdgeListFile, HopsPassesTheThirdColumnOver)
{
    // "fast" is no number and would be refused as a weight; under "hops" it is not read as one,
    // and lines with and without a third column may mix.
    const Topology topology = loadText("mixed.edges", "a b fast\nb c\n", "hops");
    EXPECT_EQ(linkTexts(topology), (std::vector<std::string>{"1-2:1", "2-3:1"}));
}

TEST(EdgeListFile, AnyWeightNameMeansTheThirdColumn)
{
    // The name is only recorded in weightRule. A leading plus and an exponent are valid numbers:
    // "1e2" gives 100.
    const Topology topology = loadText("named.edges", "a b 2.5\nb c +7\nc a 1e2\n", "latency");
    EXPECT_EQ(topology.weightRule, "latency");
    EXPECT_EQ(linkTexts(topology), (std::vector<std::string>{"1-2:2.5", "1-3:100", "2-3:7"}));
}

TEST(EdgeListFile, ASelfLoopStillIntroducesItsNode)
{
    const Topology topology = loadText("loop.edges", "a b 1\nc c 5\nb c 2\n");
    EXPECT_EQ(labelsOf(topology), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(linkTexts(topology), (std::vector<std::string>{"1-2:1", "2-3:2"}));
    ASSERT_EQ(topology.warnings.size(), 1u);
    EXPECT_EQ(describeWarning(topology.warnings[0]), "1 self loop left out, the first at line 2 (node 3 \"c\")");
}

TEST(EdgeListFile, EmptyAndCommentOnlyFilesHaveNoNodes)
{
    // The last text has no newline after its final comment, so the end of the file must close a
    // comment too.
    for (const std::string text : {"", "\n\n", "# nothing\n  # at all"}) {
        const Topology topology = loadText("empty.edges", text);
        EXPECT_EQ(topology.nodeCount, 0);
        EXPECT_TRUE(topology.links.empty());
    }
}

TEST(EdgeListFile, LinesThatAreNoEdgeAreLocated)
{
    // One refused text, the weight name to load it with (empty leaves the choice to the loader),
    // and the complete message expected.
    struct Case {
        const char* text;
        const char* weight;
        const char* message;
    };
    // Columns count from 1 and point at the token that does not fit, or just past the text when
    // the line ends too early: "lonely" fills columns 1 to 6, so the end is at 7. A trailing
    // comment counts as the end of the line, hence column 10, where '#' stands. Weights may be 0.5
    // but not 999999, and "nan" passes as a number only to fail the range.
    const Case cases[] = {
        {"a b 1\nlonely\n", "", "e.edges: line 2, column 7: expected a second node but found end of line"},
        {"a b 1\n  lonely # comment\n", "", "e.edges: line 2, column 10: expected a second node but found end of line"},
        {"a b 1 extra\n", "", "e.edges: line 1, column 7: expected end of line but found 'extra'"},
        {"a b 1 2 3\n", "hops", "e.edges: line 1, column 7: expected end of line but found '2'"},
        {"a b 1\nb c fast\n", "", "e.edges: line 2, column 5: expected a number as the link's weight but found 'fast'"},
        {"a b 1,5\n", "weight", "e.edges: line 1, column 5: expected a number as the link's weight but found '1,5'"},
        {"a b 0x10\n", "", "e.edges: line 1, column 5: expected a number as the link's weight but found '0x10'"},
        {"a b 1\nb c\n", "", "e.edges: line 2: link 2 - 3 (\"b\" - \"c\") has no weight (third column)"},
        {"a b\nb c 4\n", "weight", "e.edges: line 1: link 1 - 2 (\"a\" - \"b\") has no weight (third column)"},
        {"a b 0\n", "", "e.edges: line 1: weight 0 of link 1 - 2 (\"a\" - \"b\") is outside [0.5, 999999)"},
        {"a b -3\n", "", "e.edges: line 1: weight -3 of link 1 - 2 (\"a\" - \"b\") is outside [0.5, 999999)"},
        {"a b 999999\n", "", "e.edges: line 1: weight 999999 of link 1 - 2 (\"a\" - \"b\") is outside [0.5, 999999)"},
        {"a b nan\n", "", "e.edges: line 1: weight nan of link 1 - 2 (\"a\" - \"b\") is outside [0.5, 999999)"},
        {"a b 1\n", "km", "e.edges: line 1: --weight km: node 1 \"a\" has no coordinates (Latitude and Longitude), nor has 1 other linked node"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(failureOf("e.edges", c.text, c.weight), c.message);
    }
}

TEST(EdgeListFile, TheLightestEdgeOfAPairIsItsLink)
{
    // Three edges join nodes 1 and 2, in either direction, with weights 5, 3 and 4. The 3 stays
    // although a heavier edge follows it, and the other two count as merged.
    const Topology topology = loadText("parallel.edges", "a b 5\nb a 3\nb c 2\na b 4\n");
    EXPECT_EQ(linkTexts(topology), (std::vector<std::string>{"1-2:3", "2-3:2"}));
    ASSERT_EQ(topology.warnings.size(), 1u);
    EXPECT_EQ(describeWarning(topology.warnings[0]), "2 parallel links merged into the lightest of each pair, the first between nodes 1 and 2");
}

// A large list in random order against a map as the model: numbering by
// first appearance through many growths of the name table, and one link per
// pair with the least weight.
TEST(EdgeListFile, ALargeListInRandomOrderAgreesWithAModel)
{
    // A fixed seed and plain remainders, not a library distribution, give the same text on every
    // run and platform.
    std::mt19937 random(30000);
    std::string text;
    std::map<std::string, int> number;
    std::vector<std::string> names;
    std::map<std::pair<int, int>, double> least;
    // The model's numbering, 0-based: emplace leaves a known name alone and returns its old
    // number, so names grows only at a first appearance and names[i] is the name of node i.
    const auto numberOf = [&](const std::string& name) {
        const auto [place, added] = number.emplace(name, static_cast<int>(names.size()));
        if (added)
            names.push_back(name);
        return place->second;
    };
    for (int line = 0; line < 60000; ++line) {
        // The prefix here and the suffix below keep the two name sets apart, so a line never holds
        // a self loop and no warning case enters the model.
        const std::string a = "node" + std::to_string(random() % 20000);
        const std::string b = std::to_string(random() % 20000) + "x";
        const int w = 1 + static_cast<int>(random() % 50);
        text += a + ' ' + b + ' ' + std::to_string(w) + '\n';
        // Two statements fix the order: a must get its number before b, as the loader meets them.
        const int u = numberOf(a);
        const int v = numberOf(b);
        const auto key = std::make_pair(std::min(u, v), std::max(u, v));
        const auto found = least.find(key);
        // Weights 5, 3 and 4 for one pair leave 3, whatever their order.
        least[key] = found == least.end() ? w : std::min<double>(found->second, w);
    }
    const Topology topology = loadText("large.edges", text);
    // Asserted before the loops, since both index the topology by the model's sizes.
    ASSERT_EQ(topology.nodeCount, static_cast<int>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i)
        ASSERT_EQ(topology.nodes[i].label, names[i]);
    ASSERT_EQ(topology.links.size(), least.size());
    std::size_t i = 0;
    // The map runs through its pairs in ascending order, so this also requires the links sorted by
    // from, then to, with from below to. These ends are 0-based, unlike those in linkTexts.
    for (const auto& [pair, w] : least) {
        ASSERT_EQ(topology.links[i].from, pair.first);
        ASSERT_EQ(topology.links[i].to, pair.second);
        ASSERT_EQ(topology.links[i].weight, w);
        ++i;
    }
}

}  // namespace
