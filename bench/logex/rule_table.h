#pragma once
// The benchmarks' rule table "LogEx.zcsv": 100 rules, 70 plain keywords and 30 regular expressions
// (10 of them whole-line), the last one catching the lines that end in "!", so a line the benchmarks
// send walks the whole table and a few reach the extracted log.
#include <string>

inline std::string BenchRuleTable()
{
    std::string table = "#format,zcsv\r\n#column,keyword,regex,exact,color\r\n";
    for (int i = 0; i < 70; ++i)
        table += "keyword" + std::to_string(i) + ",,,#ff8000\r\n";
    for (int i = 0; i < 20; ++i)
        table += "^You (hit|miss) the monster" + std::to_string(i) + "\\b,ON,,#ff0000\r\n";
    for (int i = 0; i < 9; ++i)
        table += "The .+ of level " + std::to_string(i) + " opens\\.,ON,ON,#00ff00\r\n";
    table += "!$,ON,,#0080ff\r\n";
    return table;
}

// The i-th line the benchmarks send.
inline std::string BenchLine(int i)
{
    return "You hit the goblin for " + std::to_string(i) + " points of damage" + (i % 50 ? "." : "!");
}
