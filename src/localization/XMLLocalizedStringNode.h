#pragma once
#include <string>

// One entry of the text resource: its key and its text in every language the file may carry.
// A language the entry does not carry stays empty. Only en, de, es, fr, it, pt and cn are shown;
// sk and chn are read and left alone.
class XMLLocalizedStringNode {
public:
    std::string id;
    std::string en;
    std::string sk;
    std::string es;
    std::string pt;
    std::string it;
    std::string de;
    std::string fr;
    std::string chn;
    std::string cn;
};
