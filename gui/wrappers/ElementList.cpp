/*
 * Releases every held element reference; each element's own destructor then finds a null handle.
 */
#include "gui/wrappers/ElementList.h"

namespace jquery {

element_list::~element_list()
{
    for (htmlayout::dom::element& e : m_elements)
        e.release();
}

} // namespace jquery
