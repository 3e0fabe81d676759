#pragma once

// htmlayout::event_handler: one element's event handler with a virtual operation per
// event group; htmlayout::behavior: a handler registered under a name, which pages ask
// for with the CSS "behavior" property (the kit's attach-behavior notification).

#include "kit/Events.h"

namespace htmlayout {

class event_handler {
public:
    explicit event_handler(UINT subscription = HtmlKit::GroupAll)
        : subscribed_to(subscription)
    {
    }
    event_handler(const event_handler&) = delete;
    event_handler& operator=(const event_handler&) = delete;
    virtual ~event_handler() = default;

    virtual void detached(HtmlKit::HElement element) {}
    virtual void attached(HtmlKit::HElement element) {}
    // The handler that serves the element; a behavior may make one per element.
    virtual event_handler* handler_for(HtmlKit::HElement element) { return this; }
    virtual BOOL handle_mouse(HtmlKit::HElement element, HtmlKit::MouseParams& params) { return FALSE; }
    virtual BOOL handle_key(HtmlKit::HElement element, HtmlKit::KeyParams& params) { return FALSE; }
    virtual BOOL handle_focus(HtmlKit::HElement element, HtmlKit::FocusParams& params) { return FALSE; }
    virtual BOOL handle_timer(HtmlKit::HElement element, HtmlKit::TimerParams& params) { return FALSE; }
    virtual void handle_size(HtmlKit::HElement element) {}
    virtual BOOL handle_scroll(HtmlKit::HElement element, HtmlKit::ScrollParams& params) { return FALSE; }
    virtual BOOL handle_draw(HtmlKit::HElement element, HtmlKit::DrawParams& params) { return FALSE; }
    virtual BOOL handle_method_call(HtmlKit::HElement element, HtmlKit::MethodParams& params) { return FALSE; }
    virtual BOOL handle_script_call(HtmlKit::HElement element, HtmlKit::ScriptCallParams& params) { return FALSE; }
    virtual BOOL handle_event(HtmlKit::HElement element, HtmlKit::BehaviorEventParams& params) { return FALSE; }
    virtual BOOL handle_data_arrived(HtmlKit::HElement element, HtmlKit::DataArrivedParams& params) { return FALSE; }
    virtual BOOL handle_gesture(HtmlKit::HElement element, HtmlKit::GestureParams& params) { return FALSE; }
    virtual BOOL handle_exchange(HtmlKit::HElement element, HtmlKit::ExchangeParams& params) { return FALSE; }

    // Event groups the handler wants (the kit's group mask).
    UINT subscribed_to;
};

class behavior : public event_handler {
public:
    // Joins the process-wide list of named behaviors; name must outlive the object.
    behavior(UINT subscription, const char* name);
    // Leaves the list.
    ~behavior() override;

    const char* name() const { return m_name; }

    // The handler of the first behavior whose name equals name byte for byte; null if none.
    static event_handler* lookup(const char* name, HtmlKit::HElement element);
    // Answers an attach-behavior request: on a match fills the record's procedure (dispatch),
    // tag (the handler) and group mask and returns true; otherwise leaves it as it is.
    static bool connect(HtmlKit::AttachBehaviorRecord* record);
    // The element-event procedure of a connected handler. Nothing thrown by a handler
    // reaches the kit: the answer is then 0.
    static BOOL CALLBACK dispatch(LPVOID tag, HtmlKit::HElement element, UINT group, LPVOID parameters);

private:
    behavior* m_next = nullptr;
    const char* m_name;
};

} // namespace htmlayout
