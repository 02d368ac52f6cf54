#pragma once

// Assign rules of the memory blocks: byte positions of a message (counted
// after the format's template) that are set from a transmission value.

#include <QString>

#include <cstdint>
#include <vector>

// Value sources of an assign rule entry.
enum AssignRuleSource : int32_t {
    kAssignSourcePatchC = 0,
    kAssignSourcePatchA = 1,
    kAssignSourcePatchB = 2,
    kAssignSourceChannel = 3,
};

struct ASSIGN_RULE_INFO {
    int32_t pos;
    int32_t source;
};

struct ASSIGN_RULE_DATA {
    QString name;
    std::vector<ASSIGN_RULE_INFO> entries;
};
