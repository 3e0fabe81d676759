/*
 * Keeps a process-wide list of named behaviors, each new one put at the head, and answers the
 * kit's attach-behavior requests from it. connect finds a handler by the requested name and
 * installs dispatch as the element procedure, with the handler itself as the tag. From then on the
 * kit calls dispatch, which casts the tag back and routes each event group to the handler's
 * virtual operation. A behavior must stay alive while elements use its handler, since the tag is a
 * plain pointer.
 */
#include "gui/wrappers/Behavior.h"

#include <cstring>
#include <mutex>

namespace htmlayout {

namespace {

// Guards the list. It is recursive, so a handler_for called under it may construct or look up
// behaviors on the same thread.
std::recursive_mutex g_listLock;
behavior* g_first = nullptr;

// Returns the handler's answer for most groups. Initialization always answers TRUE and size always
// answers FALSE, whatever the handler does.
BOOL Route(event_handler& handler, HtmlKit::HElement element, UINT group, LPVOID parameters)
{
    switch (group) {
    case HtmlKit::GroupInitialization: {
        const UINT command = static_cast<HtmlKit::InitializationParams*>(parameters)->cmd;
        if (command == HtmlKit::InitDetached)
            handler.detached(element);
        else if (command == HtmlKit::InitAttached)
            handler.attached(element);
        return TRUE;
    }
    case HtmlKit::GroupMouse:
        return handler.handle_mouse(element, *static_cast<HtmlKit::MouseParams*>(parameters));
    case HtmlKit::GroupKey:
        return handler.handle_key(element, *static_cast<HtmlKit::KeyParams*>(parameters));
    case HtmlKit::GroupFocus:
        return handler.handle_focus(element, *static_cast<HtmlKit::FocusParams*>(parameters));
    case HtmlKit::GroupTimer:
        return handler.handle_timer(element, *static_cast<HtmlKit::TimerParams*>(parameters));
    case HtmlKit::GroupSize:
        handler.handle_size(element);
        return FALSE;
    case HtmlKit::GroupScroll:
        return handler.handle_scroll(element, *static_cast<HtmlKit::ScrollParams*>(parameters));
    case HtmlKit::GroupDraw:
        return handler.handle_draw(element, *static_cast<HtmlKit::DrawParams*>(parameters));
    case HtmlKit::GroupMethodCall:
        // A method call carrying the script-call id is read as script-call parameters; every other
        // method id goes to handle_method_call.
        if (static_cast<HtmlKit::MethodParams*>(parameters)->methodId == HtmlKit::ScriptCallMethod)
            return handler.handle_script_call(element, *static_cast<HtmlKit::ScriptCallParams*>(parameters));
        return handler.handle_method_call(element, *static_cast<HtmlKit::MethodParams*>(parameters));
    case HtmlKit::GroupBehaviorEvent:
        return handler.handle_event(element, *static_cast<HtmlKit::BehaviorEventParams*>(parameters));
    case HtmlKit::GroupDataArrived:
        return handler.handle_data_arrived(element, *static_cast<HtmlKit::DataArrivedParams*>(parameters));
    case HtmlKit::GroupGesture:
        return handler.handle_gesture(element, *static_cast<HtmlKit::GestureParams*>(parameters));
    case HtmlKit::GroupExchange:
        return handler.handle_exchange(element, *static_cast<HtmlKit::ExchangeParams*>(parameters));
    default:
        return FALSE;
    }
}

} // namespace

behavior::behavior(UINT subscription, const char* name)
    : event_handler(subscription)
    , m_name(name)
{
    std::lock_guard<std::recursive_mutex> guard(g_listLock);
    // Pushing at the head means that, of two behaviors with the same name, lookup finds the one
    // constructed last.
    m_next = g_first;
    g_first = this;
}

behavior::~behavior()
{
    std::lock_guard<std::recursive_mutex> guard(g_listLock);
    // Walks the links by address, so the head and inner nodes are unlinked the same way; an object
    // not in the list changes nothing.
    for (behavior** link = &g_first; *link; link = &(*link)->m_next)
        if (*link == this) {
            *link = m_next;
            break;
        }
}

event_handler* behavior::lookup(const char* name, HtmlKit::HElement element)
{
    if (!name)
        return nullptr;
    std::lock_guard<std::recursive_mutex> guard(g_listLock);
    // The lock is held while handler_for runs.
    for (behavior* b = g_first; b; b = b->m_next)
        if (b->m_name && std::strcmp(b->m_name, name) == 0)
            return b->handler_for(element);
    return nullptr;
}

bool behavior::connect(HtmlKit::AttachBehaviorRecord* record)
{
    if (!record)
        return false;
    event_handler* handler = lookup(record->behaviorName, record->element);
    if (!handler)
        return false;
    record->elementProc = &behavior::dispatch;
    record->elementTag = handler;
    // The mask comes from the handler handler_for returned, which may differ from the behavior's
    // own.
    record->elementEvents = handler->subscribed_to;
    return true;
}

BOOL CALLBACK behavior::dispatch(LPVOID tag, HtmlKit::HElement element, UINT group, LPVOID parameters)
{
    // A null tag answers FALSE without touching any handler.
    if (!tag)
        return FALSE;
    try {
        return Route(*static_cast<event_handler*>(tag), element, group, parameters);
    } catch (...) {
        return FALSE;
    }
}

} // namespace htmlayout
