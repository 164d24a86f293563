/*
 * Turns the study's command line into a StudyOptions value, expands folders into topology files
 * and refuses outputs that would overwrite an input or one another. parseStudyOptions reads text
 * alone and does not touch the file system. The file names it collects go to studyTopologies, and
 * checkOutputsApart needs the expanded list that comes back, because a folder's name would not
 * match the files inside it. A problem found at any of these steps is thrown as a CommandLineError
 * whose text can be shown as it is.
 */
#include "tools/study/study_options.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <numeric>
#include <system_error>
#include <optional>
#include <string_view>

// The defaults quoted here are plain text, while the values in force are the member initialisers
// of StudyOptions. A default changed there, such as 1000 groups or seed 1, has to be changed here
// too.
const char studyUsage[] =
    "Usage: nodvarel-study --file TOPOLOGY... [--weight W] [--sizes 6-11] [--groups 1000]\n"
    "                      [--seed S] [--threads T] [--trees shared,spt,approx,steiner]\n"
    "                      [--exact-up-to K]\n"
    "                      [--out study.csv] [--plot study.png|study.svg]\n"
    "                      [--plot-kind ratios|cdf|summary] [--link-load FILE.csv]\n"
    "\n"
    "Compares distribution trees over many random groups of a network: the shared\n"
    "tree that nodvarel draws (the minimum spanning tree pruned to the group, from\n"
    "its least eccentric member), the shortest-path tree from the same source,\n"
    "Mehlhorn's 2-approximate Steiner tree and the exact minimum Steiner tree.\n"
    "\n"
    "  --file TOPOLOGY  the network: a .gml file, a .edges edge list, or else the\n"
    "                   N x N matrix that nodvarel reads. Give it again for more\n"
    "                   networks; a folder stands for its .gml, .edges and .txt\n"
    "                   files in name order.\n"
    "  --weight W       link weights of a GML file or edge list: km, hops, the\n"
    "                   name of a numeric link attribute, or 1/NAME, its inverse\n"
    "                   scaled so that the smallest weight is 1 (default: the\n"
    "                   format's).\n"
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
    "  --plot FILE      also draw a plot, FILE.png or FILE.svg.\n"
    "  --plot-kind K    ratios: both ratios against the group size, one panel\n"
    "                   pair per network (default); cdf: the distribution of\n"
    "                   each ratio per tree; summary: one point per network and\n"
    "                   tree, median cost ratio against nodes and average degree.\n"
    "  --link-load FILE also write, per network and link, how many of the\n"
    "                   study's trees of each kind use the link.\n"
    "  --help           show this text.\n"
    "  --version        show the version.\n"
    "\n"
    "Prints per network, and over all networks, per size and tree the median,\n"
    "90th and 10th percentile and mean of cost / best cost (best: the exact\n"
    "Steiner tree, or above its limit the cheapest tree built for the group) and\n"
    "of max delay / spt max delay, and the median cost and link count. Exit code 0\n"
    "on success, 1 when a topology cannot be loaded, no connected part holds a\n"
    "size (of the only network), or a file cannot be written, 2 for a wrong\n"
    "command line, an output that names an input or another output.\n";

namespace {

// These upper limits fit an int, so boundedNumber can hold and compare them. largestSize also
// fixes the length of the table that sizeList uses to find repeated sizes.
constexpr int largestGroupCount = 10'000'000;
constexpr int largestThreadCount = 1024;
constexpr int largestSize = 1'000'000;

// Gives a value only when the whole text is one number. std::from_chars skips no blanks, takes no
// plus sign and reports overflow as an error. It stops at the first foreign character, so for
// "12x" the end pointer is short of the text's end and the result is empty. With an unsigned
// Number a minus sign is refused as well.
template <class Number>
std::optional<Number> wholeNumber(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Both bounds are themselves allowed. A number too large for int arrives here without a value, so
// it gets the same message as one that is merely out of range.
int boundedNumber(const std::string& option, std::string_view text, int least, int most)
{
    const std::optional<int> value = wholeNumber<int>(text);
    if (!value || *value < least || *value > most)
        throw CommandLineError(option + ": expected a whole number from " + std::to_string(least) + " to " +
                               std::to_string(most) + ", not '" + std::string(text) + "'");
    return *value;
}

// The items are views into the caller's text, which must outlive them. Empty items are kept:
// "6,,8" gives "6", "" and "8", and an empty text gives one empty item, so boundedNumber can
// refuse a stray comma in a size list.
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

// The sizes in the order given, each once: in time and memory linear in the
// text and the sizes listed, with one allocation of the list.
std::vector<int> sizeList(std::string_view text)
{
    std::vector<std::pair<int, int>> ranges;
    // Counted in 64 bits because repeated ranges add up: 2-1000000 lists 999999 sizes, and 2148
    // copies of it already exceed a 32-bit int.
    std::int64_t listed = 0;
    for (std::string_view item : commaSeparated(text)) {
        // The first dash splits the item. "6-11" gives 6 and 11, and a lone "8" becomes the range
        // 8 to 8. "-5" fails on its empty first half, and "6-8-9" fails because "8-9" is no whole
        // number.
        const std::size_t dash = item.find('-');
        const int first = boundedNumber("--sizes", item.substr(0, dash), 2, largestSize);
        const int last = dash == std::string_view::npos ? first
                                                         : boundedNumber("--sizes", item.substr(dash + 1), 2, largestSize);
        if (last < first)
            throw CommandLineError("--sizes: the range '" + std::string(item) + "' runs backwards");
        ranges.emplace_back(first, last);
        listed += last - first + 1;
    }
    std::vector<int> sizes;
    // Ranges that share no size are the list as it stands.
    std::vector<std::pair<int, int>> sorted = ranges;
    // The copy is sorted so that ranges keeps the order in which the user wrote them. Once sorted
    // by first size, comparing neighbours is enough: if each range ends before the next begins, no
    // two ranges further along can meet either.
    std::sort(sorted.begin(), sorted.end());
    bool apart = true;
    // The comparison is strict, since both ends belong to a range: 6-8,8-9 shares the size 8,
    // whereas 6-8,9-11 shares none.
    for (std::size_t i = 1; i < sorted.size(); ++i)
        apart = apart && sorted[i - 1].second < sorted[i].first;
    // Without overlaps the result has exactly the listed length, so the ranges are written
    // straight into place: 8-9,6-7 becomes 8, 9, 6, 7.
    if (apart) {
        sizes.resize(static_cast<std::size_t>(listed));
        auto next = sizes.begin();
        for (const auto& [first, last] : ranges) {
            std::iota(next, next + (last - first + 1), first);
            next += last - first + 1;
        }
        return sizes;
    }
    // With overlaps the listed total can far exceed the number of distinct sizes, which is bounded
    // by largestSize, so the reservation is capped there.
    sizes.reserve(static_cast<std::size_t>(std::min<std::int64_t>(listed, largestSize)));
    // Indexed by the size itself, hence the one extra element for largestSize. The first mention
    // of a size decides its place: 7-9,6-8 gives 7, 8, 9, 6.
    std::vector<bool> seen(static_cast<std::size_t>(largestSize) + 1, false);
    for (const auto& [first, last] : ranges) {
        for (int size = first; size <= last; ++size) {
            if (!seen[static_cast<std::size_t>(size)]) {
                seen[static_cast<std::size_t>(size)] = true;
                sizes.push_back(size);
            }
        }
    }
    return sizes;
}

// Starts with no tree selected, so a list given by the user replaces the default of all four
// instead of adding to it. Naming a tree twice has no further effect.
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

// The text must be strictly longer than the ending, so a bare ".png" does not count as a picture
// name. The same test keeps the subtraction of the sizes from wrapping. Letter case matters.
bool endsWith(const std::string& text, std::string_view end)
{
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// Walks the arguments once. A repeated option replaces its earlier value, except --file, which
// adds to the list. --help and --version do not stop the walk, so a mistake after them is still
// reported.
StudyOptions parseStudyOptions(const std::vector<std::string>& arguments, int defaultThreads)
{
    StudyOptions options;
    // Brings the caller's default into the range that --threads accepts; a default of 0 becomes 1.
    options.threads = std::max(1, std::min(defaultThreads, largestThreadCount));
    bool fileGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> attached;
        // Splits at the first equals sign, and only for names that start with two dashes, so
        // "--weight=a=b" has the value "a=b". The optional keeps "--out=", an empty value, apart
        // from "--out", whose value is the next argument.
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
        // Taking a separate value moves i past it, so a branch must call this exactly once. The
        // next argument is taken as it stands, even if it begins with dashes.
        auto value = [&]() -> std::string {
            if (attached)
                return *attached;
            if (i + 1 >= arguments.size())
                throw CommandLineError(name + " needs a value");
            return arguments[++i];
        };
        if (name == "--file") {
            options.files.push_back(value());
            if (options.files.back().empty())
                throw CommandLineError("--file: the file name is empty");
            fileGiven = true;
        } else if (name == "--weight") {
            options.weight = value();
        } else if (name == "--sizes") {
            // The string that value() returns lives until the end of this statement, which covers
            // the views that sizeList makes of it. The sizes it returns are copies.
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
            // An empty value fails this test too, so a --plot that was given cannot end up as the
            // empty name that stands for no plot.
            if (!endsWith(options.plot, ".png") && !endsWith(options.plot, ".svg"))
                throw CommandLineError("--plot: the picture must be a .png or .svg file, not '" + options.plot + "'");
        } else if (name == "--plot-kind") {
            const std::string kind = value();
            if (kind == "ratios")
                options.plotKind = PlotKind::Ratios;
            else if (kind == "cdf")
                options.plotKind = PlotKind::Cdf;
            else if (kind == "summary")
                options.plotKind = PlotKind::Summary;
            else
                throw CommandLineError("--plot-kind: expected ratios, cdf or summary, not '" + kind + "'");
        } else if (name == "--link-load") {
            options.linkLoad = value();
            if (options.linkLoad.empty())
                throw CommandLineError("--link-load: the file name is empty");
        } else {
            // Nothing has called value() on this path, so i still points at the option, and the
            // message shows it as typed, with any "=value" part.
            throw CommandLineError("unknown option '" + arguments[i] + "'");
        }
    }
    if (!fileGiven && !options.help && !options.version)
        throw CommandLineError("no topology: give it with --file TOPOLOGY");
    return options;
}

namespace {

// The comparison respects letter case. A file called just ".gml" does not match, because
// std::filesystem gives a name that only starts with a dot no extension.
bool isTopologyName(const std::filesystem::path& path)
{
    const std::string extension = path.extension().string();
    return extension == ".gml" || extension == ".edges" || extension == ".txt";
}

}  // namespace

std::vector<std::string> studyTopologies(const std::vector<std::string>& files)
{
    namespace fs = std::filesystem;
    std::vector<std::string> topologies;
    for (const std::string& file : files) {
        std::error_code error;
        // Also false for a name that does not exist, so a missing file is passed on under its own
        // name and not reported here.
        if (!fs::is_directory(file, error)) {
            topologies.push_back(file);
            continue;
        }
        std::vector<std::string> inFolder;
        // The overloads with an error code are used throughout, so a folder that cannot be read
        // ends the loop and is reported below as a CommandLineError instead of a filesystem
        // exception. Subfolders are not entered.
        for (fs::directory_iterator entry(file, error), end; !error && entry != end; entry.increment(error)) {
            // A separate code, so that an entry whose kind cannot be determined does not end the
            // loop as if the folder were unreadable. Such an entry is kept.
            std::error_code kindError;
            if (isTopologyName(entry->path()) && !entry->is_directory(kindError))
                inFolder.push_back(entry->path().string());
        }
        if (error)
            throw CommandLineError("--file " + file + ": the folder cannot be read: " + error.message());
        if (inFolder.empty())
            throw CommandLineError("--file " + file + ": the folder holds no .gml, .edges or .txt file");
        // A directory iterator has no defined order; sorting makes the order of the networks
        // repeatable. Only the names within one folder are sorted, and the order of the --file
        // options stands.
        std::sort(inFolder.begin(), inFolder.end());
        topologies.insert(topologies.end(), inFolder.begin(), inFolder.end());
    }
    return topologies;
}

namespace {

// Two names of one file: the same file where both exist, else the same
// place once ./, .. and the symbolic links of the existing part are resolved.
bool sameFile(const std::string& a, const std::string& b)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::exists(a, error) && fs::exists(b, error)) {
        // Compares the files themselves and not their names, so a hard link to a topology is
        // recognised too. If the comparison fails, the paths are compared below.
        const bool same = fs::equivalent(a, b, error);
        if (!error)
            return same;
    }
    // Handles an output that does not exist yet: the existing part of the path is resolved and the
    // rest is tidied as text, so "new/../study.csv" equals "study.csv" even while there is no
    // folder "new".
    const fs::path first = fs::weakly_canonical(fs::absolute(a, error), error);
    const fs::path second = fs::weakly_canonical(fs::absolute(b, error), error);
    return first == second;
}

}  // namespace

void checkOutputsApart(const StudyOptions& options, const std::vector<std::string>& topologies)
{
    // --out is listed unconditionally because it has a default and the parser refuses an empty
    // name; the other two count only when given.
    std::vector<std::pair<std::string, std::string>> outputs{{"--out", options.out}};
    if (!options.plot.empty())
        outputs.emplace_back("--plot", options.plot);
    if (!options.linkLoad.empty())
        outputs.emplace_back("--link-load", options.linkLoad);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const auto& [option, name] = outputs[i];
        for (const std::string& topology : topologies)
            if (sameFile(name, topology))
                throw CommandLineError(option + " " + name + " is the topology " + topology +
                                       ": the study never writes over its input");
        // Looking back at earlier outputs alone tests each pair once and never compares an output
        // with itself.
        for (std::size_t j = 0; j < i; ++j)
            if (sameFile(name, outputs[j].second))
                throw CommandLineError(option + " " + name + " is the file of " + outputs[j].first + " " +
                                       outputs[j].second + ": each output needs its own file");
    }
}
