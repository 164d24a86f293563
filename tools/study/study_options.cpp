#include "tools/study/study_options.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

const char studyUsage[] =
    "Usage: nodvarel-study --file TOPOLOGY [--weight W] [--sizes 6-11] [--groups 1000]\n"
    "                      [--seed S] [--threads T] [--trees shared,spt,approx,steiner]\n"
    "                      [--exact-up-to K]\n"
    "                      [--out study.csv] [--plot study.png|study.svg]\n"
    "\n"
    "Compares distribution trees over many random groups of a network: the shared\n"
    "tree that nodvarel draws (the minimum spanning tree pruned to the group, from\n"
    "its least eccentric member), the shortest-path tree from the same source,\n"
    "Mehlhorn's 2-approximate Steiner tree and the exact minimum Steiner tree.\n"
    "\n"
    "  --file TOPOLOGY  the network: a .gml file, a .edges edge list, or else the\n"
    "                   N x N matrix that nodvarel reads.\n"
    "  --weight W       link weights of a GML file or edge list: km, hops or the\n"
    "                   name of a numeric link attribute (default: the format's).\n"
    "  --sizes LIST     group sizes: N, N-M or a comma list of both (default 6-11).\n"
    "  --groups N       groups per size (default 1000).\n"
    "  --seed S         seed of the groups (default 1): the same seed gives the same\n"
    "                   groups and the same CSV, whatever the number of threads.\n"
    "  --threads T      threads that build the trees (default: the cores).\n"
    "  --trees LIST     trees to build, of shared, spt, approx, steiner (default all).\n"
    "                   steiner covers groups of up to 11 members unless told:\n"
    "  --exact-up-to K  the largest group that gets an exact Steiner tree, up to 16\n"
    "                   (default 11; each member more about triples its time).\n"
    "  --out FILE       the CSV, one row per group and tree (default study.csv).\n"
    "  --plot FILE      also draw both ratios against the group size, FILE.png or\n"
    "                   FILE.svg.\n"
    "  --help           show this text.\n"
    "  --version        show the version.\n"
    "\n"
    "Prints per size and tree the median and 90th percentile of cost / steiner cost\n"
    "and of max delay / spt max delay. Exit code 0 on success, 1 when the topology\n"
    "cannot be loaded, no connected part holds a size, or a file cannot be written,\n"
    "2 for a wrong command line.\n";

namespace {

constexpr int largestGroupCount = 10'000'000;
constexpr int largestThreadCount = 1024;
constexpr int largestSize = 1'000'000;

template <class Number>
std::optional<Number> wholeNumber(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

int boundedNumber(const std::string& option, std::string_view text, int least, int most)
{
    const std::optional<int> value = wholeNumber<int>(text);
    if (!value || *value < least || *value > most)
        throw CommandLineError(option + ": expected a whole number from " + std::to_string(least) + " to " +
                               std::to_string(most) + ", not '" + std::string(text) + "'");
    return *value;
}

std::vector<std::string_view> commaSeparated(std::string_view text)
{
    std::vector<std::string_view> items;
    for (;;) {
        const std::size_t comma = text.find(',');
        items.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos)
            return items;
        text.remove_prefix(comma + 1);
    }
}

std::vector<int> sizeList(std::string_view text)
{
    std::vector<int> sizes;
    for (std::string_view item : commaSeparated(text)) {
        const std::size_t dash = item.find('-');
        const int first = boundedNumber("--sizes", item.substr(0, dash), 2, largestSize);
        const int last = dash == std::string_view::npos ? first
                                                         : boundedNumber("--sizes", item.substr(dash + 1), 2, largestSize);
        if (last < first)
            throw CommandLineError("--sizes: the range '" + std::string(item) + "' runs backwards");
        for (int size = first; size <= last; ++size) {
            if (std::find(sizes.begin(), sizes.end(), size) == sizes.end())
                sizes.push_back(size);
        }
    }
    return sizes;
}

TreeSelection treeList(std::string_view text)
{
    TreeSelection trees{};
    for (std::string_view item : commaSeparated(text)) {
        const std::optional<TreeKind> kind = treeKindNamed(item);
        if (!kind)
            throw CommandLineError("--trees: unknown tree '" + std::string(item) +
                                   "'; the trees are shared, spt, approx and steiner");
        trees[treeIndex(*kind)] = true;
    }
    return trees;
}

bool endsWith(const std::string& text, std::string_view end)
{
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

StudyOptions parseStudyOptions(const std::vector<std::string>& arguments, int defaultThreads)
{
    StudyOptions options;
    options.threads = std::max(1, std::min(defaultThreads, largestThreadCount));
    bool fileGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> attached;
        if (const std::size_t equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            attached = name.substr(equals + 1);
            name.resize(equals);
        }
        if (name == "--help" || name == "--version") {
            if (attached)
                throw CommandLineError(name + " takes no value");
            (name == "--help" ? options.help : options.version) = true;
            continue;
        }
        auto value = [&]() -> std::string {
            if (attached)
                return *attached;
            if (i + 1 >= arguments.size())
                throw CommandLineError(name + " needs a value");
            return arguments[++i];
        };
        if (name == "--file") {
            options.file = value();
            if (options.file.empty())
                throw CommandLineError("--file: the file name is empty");
            fileGiven = true;
        } else if (name == "--weight") {
            options.weight = value();
        } else if (name == "--sizes") {
            options.sizes = sizeList(value());
        } else if (name == "--groups") {
            options.groups = boundedNumber("--groups", value(), 1, largestGroupCount);
        } else if (name == "--seed") {
            const std::string text = value();
            const std::optional<std::uint64_t> seed = wholeNumber<std::uint64_t>(text);
            if (!seed)
                throw CommandLineError("--seed: expected a whole number from 0 to 18446744073709551615, not '" +
                                       text + "'");
            options.seed = *seed;
        } else if (name == "--threads") {
            options.threads = boundedNumber("--threads", value(), 1, largestThreadCount);
        } else if (name == "--exact-up-to") {
            options.exactUpTo = boundedNumber("--exact-up-to", value(), 1, exactSteinerLargestGroup);
        } else if (name == "--trees") {
            options.trees = treeList(value());
        } else if (name == "--out") {
            options.out = value();
            if (options.out.empty())
                throw CommandLineError("--out: the file name is empty");
        } else if (name == "--plot") {
            options.plot = value();
            if (!endsWith(options.plot, ".png") && !endsWith(options.plot, ".svg"))
                throw CommandLineError("--plot: the picture must be a .png or .svg file, not '" + options.plot + "'");
        } else {
            throw CommandLineError("unknown option '" + arguments[i] + "'");
        }
    }
    if (!fileGiven && !options.help && !options.version)
        throw CommandLineError("no topology: give it with --file TOPOLOGY");
    return options;
}
