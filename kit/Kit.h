#pragma once

// Public interface of the HTML kit. Every operation answers a Status (0 on success)
// unless it says otherwise; element handles are opaque and reference counted.

#include <windows.h>

#include <cstdint>

namespace HtmlKit {

struct ElementHandleTag;
using HElement = ElementHandleTag*;

enum Status : int {
    StatusOk = 0,
    StatusInvalidHandle = 1,     // null or dead element handle, unknown window
    StatusInvalidParameter = 2,  // null pointer, bad placement, bad selector
    StatusFailed = 3,            // the operation could not be done (e.g. no document)
    StatusParseError = 4,        // HTML or fragment is not well formed
    StatusNotFound = 5,          // nothing at that point / no such element
};

// Element state bits. Hover, active and focus are kept by the kit from mouse input.
enum StateBits : unsigned {
    StateLink = 0x0001,
    StateHover = 0x0002,
    StateActive = 0x0004,
    StateFocus = 0x0008,
    StateVisited = 0x0010,
    StateCurrent = 0x0020,
    StateChecked = 0x0040,
    StateDisabled = 0x0080,
    StateReadOnly = 0x0100,
    StateExpanded = 0x0200,
    StateCollapsed = 0x0400,
    StateEmpty = 0x4000,
};

// The 16-byte value record.
struct Value {
    std::uint32_t type;
    std::uint32_t units;
    std::uint64_t payload;
};
static_assert(sizeof(Value) == 16, "value record is 16 bytes");

enum ValueType : std::uint32_t {
    ValueUndefined = 0,
    ValueNull = 1,
    ValueBool = 2,
    ValueInt = 3,
    ValueFloat = 4,
    ValueString = 5,
    ValueLength = 6,
    ValueArray = 7,
    ValueMap = 8,
};

// Placement of SetElementHtml.
enum HtmlPlacement : unsigned {
    HtmlReplaceContent = 0,
    HtmlPrepend = 1,
    HtmlAppend = 2,
};

// Index of InsertElement that appends after the last child.
const unsigned AppendIndex = 0x7FFFFFFF;

using ElementEventProc = BOOL(CALLBACK*)(LPVOID tag, HElement element, UINT group, LPVOID parameters);
using NotifyProc = LRESULT(CALLBACK*)(UINT message, WPARAM wParam, LPARAM record, LPVOID parameter);
using SelectCallback = BOOL(CALLBACK*)(HElement element, LPVOID parameter);   // TRUE stops the walk
using TextReceiver = void(CALLBACK*)(LPCWSTR characters, UINT count, LPVOID parameter);

// ---- Library and window (kit/window) ----
Status Startup(HINSTANCE instance, bool start);
LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled);
Status SetNotificationCallback(HWND window, NotifyProc procedure, LPVOID parameter);
Status AttachEventHandler(HWND window, ElementEventProc procedure, LPVOID tag, UINT groupMask);
Status LoadHtml(HWND window, const BYTE* bytes, UINT count, LPCWSTR baseUrl);
Status LoadFile(HWND window, LPCWSTR path);
Status DataReady(HWND window, LPCWSTR uri, const BYTE* data, UINT count);
UINT GetMinWidth(HWND window);
UINT GetMinHeight(HWND window, UINT width);
Status UpdateWindow(HWND window);
Status SetMediaVars(HWND window, const Value* map);
Status GetRootElement(HWND window, HElement* root);                  // no reference taken
Status FindElementAt(HWND window, POINT clientPoint, HElement* element); // no reference taken
// Paints the window's page into a 32-bit top-down DIB of width x height (for tests and shots).
Status RenderToBitmap(HWND window, UINT width, UINT height, HBITMAP* bitmap);

// ---- DOM (kit/dom) ----
// Visits root and every element below it that matches, in document order.
Status SelectElements(HElement root, const char* selector, SelectCallback callback, LPVOID parameter);
// parent: the element itself or an ancestor up to depth levels (1: the element only) that matches.
Status SelectParent(HElement element, const char* selector, UINT depth, HElement* parent);
Status UseElement(HElement element);     // StatusInvalidHandle for a dead handle
Status UnuseElement(HElement element);   // StatusFailed without a matching use
Status CreateElement(const char* tag, LPCWSTR text, HElement* element);  // one reference for the caller
Status InsertElement(HElement element, HElement parent, UINT index);
Status DetachElement(HElement element);
Status SetElementHtml(HElement element, const BYTE* utf8, UINT count, UINT placement);
Status SetElementText(HElement element, LPCWSTR text, UINT count);
Status GetElementText(HElement element, TextReceiver receiver, LPVOID parameter);
Status GetElementHtml(HElement element, bool outer, TextReceiver receiver, LPVOID parameter);
Status GetAttribute(HElement element, const char* name, LPCWSTR* value);  // null when absent
Status SetAttribute(HElement element, const char* name, LPCWSTR value);   // null removes
Status SetStyleAttribute(HElement element, const char* name, LPCWSTR value); // null removes
Status SetElementState(HElement element, UINT setBits, UINT clearBits, BOOL update);
Status GetElementState(HElement element, UINT* state);
Status UpdateElement(HElement element, BOOL remeasure);
Status GetControlValue(HElement element, Value* value);
Status SetControlValue(HElement element, const Value* value);
Status GetElementTag(HElement element, const char** tag);
Status GetParentElement(HElement element, HElement* parent);            // no reference taken
Status GetChildCount(HElement element, UINT* count);                    // element children only
Status GetChild(HElement element, UINT index, HElement* child);         // no reference taken
Status GetElementIndex(HElement element, UINT* index);

// ---- Values ----
Status ValueInit(Value* value);
Status ValueClear(Value* value);
Status ValueCopy(Value* destination, const Value* source);
Status ValueSetString(Value* value, LPCWSTR characters, UINT count, UINT units);
Status ValueGetString(const Value* value, LPCWSTR* characters, UINT* count);
Status ValueSetInt(Value* value, int number);
Status ValueGetInt(const Value* value, int* number);   // strings are parsed as decimal
Status ValueSetMapEntry(Value* map, const Value* key, const Value* entry);
Status ValueGetMapEntry(const Value* map, const Value* key, Value* entry); // copy into entry
Status ValueMapCount(const Value* map, UINT* count);
Status ValueMapEntryAt(const Value* map, UINT index, Value* key, Value* entry);

} // namespace HtmlKit
