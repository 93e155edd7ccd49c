#pragma once
// A byte-wise XOR of a text with a one-byte key. It hides text from a casual
// look at a file; it is no protection against anyone who tries.

#include <string>

class Encryption {
public:
    Encryption() = delete;

    // Each byte of the text XOR-ed with the key's low 8 bits; the result has the
    // text's length and may hold zero bytes. A null text gives "". Applying it
    // twice with the same key gives the text back.
    static std::string xorCalc(int key, const char* text);
    // The same for a text that may hold zero bytes, such as a result of xorCalc:
    // a key equal to one of the text's bytes turns that byte into a zero.
    static std::string xorCalc(int key, const std::string& text);
};
