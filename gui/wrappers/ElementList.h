/*
 * Wraps a vector of elements. Copying the list copies each element, which takes one more kit
 * reference, and destroying the list gives all of them back. Indexing is unchecked, like the
 * vector's.
 */
#pragma once

// jquery::element_list: an ordered set of element handles, each holding its own reference.

#include "gui/wrappers/HtmlayoutElement.h"

#include <vector>

namespace jquery {

class element_list {
public:
    using container = std::vector<htmlayout::dom::element>;
    using iterator = container::iterator;
    using const_iterator = container::const_iterator;

    element_list() = default;
    element_list(const element_list&) = default;   // references every element again
    element_list& operator=(const element_list&) = default;
    ~element_list();

    void push_back(const htmlayout::dom::element& e) { m_elements.push_back(e); }
    std::size_t size() const { return m_elements.size(); }
    bool empty() const { return m_elements.empty(); }
    // Returns the stored element itself, so assigning through it replaces the list's own
    // reference.
    htmlayout::dom::element& operator[](std::size_t i) { return m_elements[i]; }
    const htmlayout::dom::element& operator[](std::size_t i) const { return m_elements[i]; }
    iterator begin() { return m_elements.begin(); }
    iterator end() { return m_elements.end(); }
    const_iterator begin() const { return m_elements.begin(); }
    const_iterator end() const { return m_elements.end(); }

private:
    container m_elements;
};

} // namespace jquery
