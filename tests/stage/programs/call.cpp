/*
 * Turns a line of text into a call of an exported function, and the outcome back into text. The
 * arguments become an array of twelve words, in which those not given stay zero, and the whole
 * array is passed whatever the function takes. Buffers are owned here until the reply is built, as
 * the words hold only their addresses.
 */
#include "call.h"

#include <array>
#include <cstdint>
#include <list>
#include <sstream>
#include <tuple>
#include <vector>

#include "hex.h"
#include "platform/win/handles.h"

namespace {

using Word = std::int64_t;
// On x64 the caller clears the stack, so a function does not mind being given more arguments than it takes.
using AnyFunction = Word(Word, Word, Word, Word, Word, Word, Word, Word, Word, Word, Word, Word);
using Arguments = std::array<Word, 12>;

std::string ParseBuffer(const std::string& token) {
    if (token[0] == '<') return FromHex(token.substr(1));
    std::string buffer = FromHex(token.substr(token.find(':') + 1));
    // Pads with zeros or cuts to the stated size: ">4:6869" gives the bytes 68 69 00 00.
    buffer.resize(std::stoul(token.substr(1)));
    return buffer;
}

}  // namespace

std::string Call(const std::string& request) {
    std::istringstream tokens(request);
    std::string library, name;
    tokens >> library >> name;
    HMODULE module = GetModuleHandleA(library.c_str());
    if (!module) module = LoadLibraryA(library.c_str());
    AnyFunction* function = nullptr;
    if (!module || !win::FindEntryPoint(module, name.c_str(), function)) return "! no function " + name;

    Arguments arguments = {};
    // Lists, because their elements never move: the addresses taken below stay valid as more
    // buffers are added, which a vector would not promise.
    std::list<std::string> inputs, outputs;
    std::string token;
    for (Word& argument : arguments) {
        if (!(tokens >> token)) break;
        if (token[0] == '<' || token[0] == '>') {
            auto& buffers = token[0] == '<' ? inputs : outputs;
            argument = reinterpret_cast<Word>(buffers.emplace_back(ParseBuffer(token)).data());
        } else {
            argument = std::stoll(token);
        }
    }

    std::string reply = std::to_string(std::apply(function, arguments));
    for (const std::string& output : outputs) reply += " " + ToHex(output);
    return reply;
}
