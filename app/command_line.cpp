/*
 * Turns the program's arguments into one ProgramRequest, which tells the caller what to run or
 * carries in its error text the first thing found wrong. Where the arguments arrive as a single
 * text, splitCommandLine cuts it into the list that parseProgramArguments then reads from left to
 * right. Both work on their parameters and locals alone: nothing is printed and no file is opened
 * here. The usage text repeats the options and their limits in prose, so it has to change along
 * with the parser.
 */
#include "app/command_line.h"

#include <charconv>

// The seed range given in this text is that of a 32-bit unsigned, the type the parser converts
// into: 4294967296 is refused.
const char programUsage[] =
    "Usage: nodvarel [--weight W] [--reports DIR] [--seed N] [TOPOLOGY]\n"
    "       nodvarel --example | --help | --version\n"
    "\n"
    "Reads a network topology, computes its minimum spanning tree and three\n"
    "multicast trees for random groups of 6 to 11 nodes, writes each tree to a\n"
    "text report beside the topology file and shows all four in one window.\n"
    "\n"
    "  TOPOLOGY    the topology file, by its extension: .gml a GML file (as the\n"
    "              Internet Topology Zoo and networkx write it), .edges a weighted\n"
    "              edge list ('u v [weight]' per line), anything else the N x N\n"
    "              weight matrix. Default: network.txt in the working directory.\n"
    "  --weight W  link weights of a GML file or an edge list: km (great-circle\n"
    "              distance between the two nodes), hops (every link 1), or the\n"
    "              name of a numeric edge attribute (an edge list's third column\n"
    "              is 'weight'). Default: km for GML with links whose nodes all\n"
    "              have coordinates, hops otherwise; an edge list's third column.\n"
    "  --reports DIR  write the reports into the folder DIR instead of the\n"
    "              topology file's own folder.\n"
    "  --seed N    seed the random groups with N (0 to 4294967295) instead of the\n"
    "              clock, so that the same N draws the same groups again, also\n"
    "              after Space.\n"
    "  --example   copy the bundled 14-node example network into\n"
    "              $XDG_DATA_HOME/nodvarel (~/.local/share/nodvarel) and show it\n"
    "              from there, so that its reports land in that folder; a\n"
    "              network.txt there that differs from the example (edited) is\n"
    "              kept and shown instead.\n"
    "  --help      show this text.\n"
    "  --version   show the version.\n"
    "\n"
    "The reports are named after the topology file without its extension\n"
    "(network.txt gives network_kruskal.txt and network_broadcast1.txt to 3).\n"
    "When their folder cannot be written, they go to the folder of --example\n"
    "instead, and standard error and the window's title say so.\n"
    "\n"
    "Keys in the window:\n"
    "  Space              three new groups (the random sequence goes on); the\n"
    "                     multicast trees and their reports are computed and\n"
    "                     written again, the spanning tree stays.\n"
    "  click a node       in a multicast panel: it joins or leaves that panel's\n"
    "                     group (2 members at least); the tree, its source and\n"
    "                     the panel's report follow.\n"
    "  T                  over a multicast panel: its next kind of tree for the\n"
    "                     same group and source: shared, shortest-path tree,\n"
    "                     2-approximate Steiner tree, exact Steiner tree (groups\n"
    "                     of up to 11), shared again; the report follows.\n"
    "  Ctrl+S             save the window's picture as <name>_window.png beside\n"
    "                     the reports; the title says where.\n"
    "  Esc, Q, Ctrl+W     close the window.\n"
    "  Wheel, + and -     zoom in and out about the pointer (all four panels).\n"
    "  Left-button drag   pan; 0 shows the whole map again.\n"
    "  Pointer on a node  rings it in every panel; after a moment a tooltip\n"
    "                     gives its number, name, degree and its part in each\n"
    "                     multicast tree (source, member with its delay, relay).\n"
    "\n"
    "A topology that cannot be read opens the window all the same: instead of\n"
    "a map its panels say what could not be read and why.\n"
    "Exit code 0 when the window is closed; 1 when the topology cannot be read\n"
    "or the reports cannot be written (once its window is closed) or the\n"
    "window cannot open; 2 for a wrong command line. A start without TOPOLOGY\n"
    "in a folder without network.txt ends with 0.\n";

// Each turn of the outer loop skips blanks and collects one argument; each turn of the inner loop
// handles one run of backslashes together with what follows it. An inner turn consumes at least
// one character, so the scan ends for any input.
std::vector<std::string> splitCommandLine(std::string_view line)
{
    std::vector<std::string> arguments;
    std::size_t i = 0;
    const auto blank = [&](std::size_t at) { return line[at] == ' ' || line[at] == '\t'; };
    while (true) {
        while (i < line.size() && blank(i))
            ++i;
        // Tested after the blanks are skipped, so trailing blanks add no empty argument and a
        // blank line gives an empty list.
        if (i == line.size())
            return arguments;
        std::string argument;
        bool quoted = false;
        while (i < line.size() && (quoted || !blank(i))) {
            std::size_t backslashes = 0;
            // The run is counted before anything is appended, because its meaning depends on
            // whether a quote comes after it.
            while (i < line.size() && line[i] == '\\') {
                ++backslashes;
                ++i;
            }
            if (i < line.size() && line[i] == '"') {
                // Three backslashes and a quote give 3 / 2 = 1 backslash here and, 3 being odd, a
                // literal quote below; two give one backslash and a quote that opens or closes.
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    argument += '"';
                } else if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    argument += '"';
                    // The pair also ends the quoted part: "a""b c" gives a"b and then c, since the
                    // blank is no longer inside quotes.
                    quoted = false;
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else {
                argument.append(backslashes, '\\');
                if (i < line.size() && (quoted || !blank(i)))
                    argument += line[i++];
            }
        }
        // Pushed even when empty, so that "" on the command line stays an argument of its own.
        arguments.push_back(std::move(argument));
    }
}

// The first --help, --version or mistake from the left decides, and what comes after it is not
// looked at. A caller has to test error before action, which is still Run in a refused request.
ProgramRequest parseProgramArguments(const std::vector<std::string>& arguments)
{
    ProgramRequest request;
    // Returns the request as filled so far, with the error set; the fields already read are not
    // reset.
    const auto refuse = [&](const std::string& message) {
        request.error = message;
        return request;
    };
    bool weightGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            request.action = ProgramRequest::Action::ShowHelp;
            return request;
        }
        if (argument == "--version") {
            request.action = ProgramRequest::Action::ShowVersion;
            return request;
        }
        if (argument == "--example") {
            request.example = true;
        } else if (argument == "--weight") {
            // The next argument is taken as the value whatever it looks like, so "--weight --help"
            // names an attribute called --help. The end is tested first, as arguments[i + 1] would
            // otherwise be read past the list.
            if (i + 1 == arguments.size() || arguments[i + 1].empty())
                return refuse("--weight needs a value: km, hops or the name of an edge attribute");
            if (weightGiven)
                return refuse("--weight is given twice");
            weightGiven = true;
            request.weight = arguments[++i];
        } else if (argument == "--reports") {
            if (i + 1 == arguments.size() || arguments[i + 1].empty())
                return refuse("--reports needs a folder");
            // An empty folder was refused just above, so a text that is not empty can only come
            // from an earlier --reports.
            if (!request.reports.empty())
                return refuse("--reports is given twice");
            request.reports = arguments[++i];
        } else if (argument == "--seed") {
            if (i + 1 == arguments.size())
                return refuse("--seed needs a number from 0 to 4294967295");
            if (request.seed)
                return refuse("--seed is given twice");
            const std::string& text = arguments[++i];
            unsigned seed = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
            // from_chars skips no blanks and takes no sign for an unsigned, so " 7", "+7" and "-7"
            // fail; 4294967296 gives an out-of-range error, and "12x" stops before the x, which
            // the comparison of end catches.
            if (text.empty() || error != std::errc{} || end != text.data() + text.size())
                return refuse("--seed needs a number from 0 to 4294967295, not '" + text + "'");
            request.seed = seed;
        } else if (argument.size() > 1 && argument[0] == '-') {
            return refuse("unknown option '" + argument + "'");
        } else if (!request.topology.empty()) {
            return refuse("one topology file at most, not '" + request.topology + "' and '" + argument + "'");
        } else if (argument.empty()) {
            return refuse("the topology file name is empty");
        } else {
            request.topology = argument;
        }
    }
    // Checked after the loop so that the order of the arguments does not matter: --example is
    // refused with a seed before it as well as after it.
    if (request.example && (!request.topology.empty() || weightGiven || !request.reports.empty() || request.seed))
        return refuse("--example shows the bundled example network and takes no other argument");
    return request;
}
