// reply-lookup: looks one path up in a reply read from standard input (UTF-8)
// and prints the result as one line. Usage:
//   reply-lookup [--text | --istrue | --equals true|false] PATH < reply.json
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "ReplyCase.h"

int main(int argc, char** argv) {
    std::vector<std::string_view> options(argv + 1, argv + argc);
    const auto mode = options.empty()
                          ? std::nullopt
                          : reply_case::ModeFromArguments({options.begin(), options.end() - 1});
    if (!mode) {
        std::cerr << "usage: reply-lookup [--text | --istrue | --equals true|false] PATH"
                     " < reply\n";
        return 2;
    }
    const std::string reply(std::istreambuf_iterator<char>(std::cin), {});
    std::cout << reply_case::RunCase(*mode, reply, options.back()) << '\n';
    return 0;
}
