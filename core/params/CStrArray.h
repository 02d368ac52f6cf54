#pragma once

// A list of texts: the per-instance names of a parameter and the name lists
// of the blocks.

#include <corliss_export.h>

#include <QString>

#include <vector>

class CORLISS_EXPORT CStrArray {
public:
    CStrArray() = default;
    virtual ~CStrArray();
    CStrArray(const CStrArray&) = default;
    CStrArray& operator=(const CStrArray&) = default;

    // Text i; an empty text when i is not below the count.
    virtual QString at(int i) const;
    // Replaces text i when i is below the count, otherwise appends s.
    virtual void set(int i, const QString& s);

    int count() const { return static_cast<int>(m_items.size()); }
    void append(const QString& s) { m_items.push_back(s); }

private:
    std::vector<QString> m_items;
};
