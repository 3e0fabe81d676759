// The kit's value record: strings and maps live on the heap behind the payload.

#include "kit/Kit.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace HtmlKit {
namespace {

// Holds the length followed by the characters. The one-element array gives room for the
// terminating zero, so a block of count characters needs sizeof(StringBlock) plus count wide
// characters.
struct StringBlock {
    UINT length;
    wchar_t chars[1];
};

using MapEntries = std::vector<std::pair<Value, Value>>;

// Reads the payload as a pointer. It is meaningful only when the type is ValueString or ValueMap
// and the payload is nonzero.
StringBlock* AsString(const Value* v) { return reinterpret_cast<StringBlock*>(static_cast<std::uintptr_t>(v->payload)); }
MapEntries* AsMap(const Value* v) { return reinterpret_cast<MapEntries*>(static_cast<std::uintptr_t>(v->payload)); }

// Throws std::bad_alloc rather than returning null. A count of 0 gives an empty, zero-terminated
// string.
StringBlock* NewString(LPCWSTR characters, UINT count)
{
    void* memory = std::malloc(sizeof(StringBlock) + count * sizeof(wchar_t));
    if (!memory)
        throw std::bad_alloc();
    StringBlock* block = static_cast<StringBlock*>(memory);
    block->length = count;
    if (count)
        std::memcpy(block->chars, characters, count * sizeof(wchar_t));
    block->chars[count] = 0;
    return block;
}

// Frees nothing. It is used on fresh values or after their heap data has been released.
void Reset(Value* v)
{
    v->type = ValueUndefined;
    v->units = 0;
    v->payload = 0;
}

// Used to match map keys. Strings compare by their characters; other types compare by type,
// payload and units, so an int key 5 and a string key "5" are different keys.
bool StringEquals(const Value* a, const Value* b)
{
    if (a->type != b->type)
        return false;
    if (a->type != ValueString)
        return a->payload == b->payload && a->units == b->units;
    const StringBlock* x = AsString(a);
    const StringBlock* y = AsString(b);
    return x->length == y->length && std::wmemcmp(x->chars, y->chars, x->length) == 0;
}

} // namespace

Status ValueInit(Value* value)
{
    if (!value)
        return StatusInvalidParameter;
    Reset(value);
    return StatusOk;
}

// Frees map entries recursively before deleting the vector. Afterwards the value is undefined, so
// clearing it again frees nothing.
Status ValueClear(Value* value)
{
    if (!value)
        return StatusInvalidParameter;
    if (value->type == ValueString && value->payload)
        std::free(AsString(value));
    else if (value->type == ValueMap && value->payload) {
        MapEntries* map = AsMap(value);
        for (auto& entry : *map) {
            ValueClear(&entry.first);
            ValueClear(&entry.second);
        }
        delete map;
    }
    Reset(value);
    return StatusOk;
}

// The deep copy is built before destination is cleared, so source may live inside destination,
// such as one of its own map entries. A value copied onto itself returns at once, because clearing
// would free the source.
Status ValueCopy(Value* destination, const Value* source)
{
    if (!destination || !source)
        return StatusInvalidParameter;
    if (destination == source)
        return StatusOk;
    Value copy = *source;
    if (source->type == ValueString && source->payload) {
        const StringBlock* s = AsString(source);
        copy.payload = reinterpret_cast<std::uintptr_t>(NewString(s->chars, s->length));
    } else if (source->type == ValueMap && source->payload) {
        auto* map = new MapEntries();
        for (const auto& entry : *AsMap(source)) {
            Value key, item;
            Reset(&key);
            Reset(&item);
            ValueCopy(&key, &entry.first);
            ValueCopy(&item, &entry.second);
            map->emplace_back(key, item);
        }
        copy.payload = reinterpret_cast<std::uintptr_t>(map);
    }
    ValueClear(destination);
    *destination = copy;
    return StatusOk;
}

// The block is built before the old content is cleared, so characters may point into the value's
// own string. A null pointer is accepted only with a count of 0.
Status ValueSetString(Value* value, LPCWSTR characters, UINT count, UINT units)
{
    if (!value || (!characters && count))
        return StatusInvalidParameter;
    StringBlock* block = NewString(characters, count);
    ValueClear(value);
    value->type = ValueString;
    value->units = units;
    value->payload = reinterpret_cast<std::uintptr_t>(block);
    return StatusOk;
}

// The returned pointer is into the value's own block and lasts until the value is cleared or
// overwritten. Passing count is optional.
Status ValueGetString(const Value* value, LPCWSTR* characters, UINT* count)
{
    if (!value || !characters)
        return StatusInvalidParameter;
    if (value->type != ValueString || !value->payload)
        return StatusFailed;
    *characters = AsString(value)->chars;
    if (count)
        *count = AsString(value)->length;
    return StatusOk;
}

Status ValueSetInt(Value* value, int number)
{
    if (!value)
        return StatusInvalidParameter;
    ValueClear(value);
    value->type = ValueInt;
    // Stores the 32-bit pattern, so -1 is kept as 0xFFFFFFFF and read back as -1 by ValueGetInt.
    value->payload = static_cast<std::uint32_t>(number);
    return StatusOk;
}

Status ValueGetInt(const Value* value, int* number)
{
    if (!value || !number)
        return StatusInvalidParameter;
    switch (value->type) {
    case ValueInt:
    case ValueBool:
        *number = static_cast<int>(static_cast<std::uint32_t>(value->payload));
        return StatusOk;
    // The whole string must be a base-10 number in int range. "42" gives 42, "42x" fails on the
    // leftover 'x', and "3000000000" fails the range check.
    case ValueString: {
        const StringBlock* s = AsString(value);
        std::wstring text(s->chars, s->length);
        wchar_t* end = nullptr;
        errno = 0;
        long long parsed = std::wcstoll(text.c_str(), &end, 10);
        if (text.empty() || end == text.c_str() || *end != 0 || errno == ERANGE
            || parsed < INT_MIN || parsed > INT_MAX)
            return StatusFailed;
        *number = static_cast<int>(parsed);
        return StatusOk;
    }
    default:
        return StatusFailed;
    }
}

Status ValueSetMapEntry(Value* map, const Value* key, const Value* entry)
{
    if (!map || !key || !entry)
        return StatusInvalidParameter;
    // A value that is not a map loses its old content and becomes an empty map.
    if (map->type != ValueMap) {
        ValueClear(map);
        map->type = ValueMap;
        map->payload = reinterpret_cast<std::uintptr_t>(new MapEntries());
    }
    MapEntries* entries = AsMap(map);
    // A matching key has its entry replaced in place. New keys are appended, so ValueMapEntryAt
    // walks entries in the order of first insertion.
    for (auto& existing : *entries)
        if (StringEquals(&existing.first, key))
            return ValueCopy(&existing.second, entry);
    Value k, e;
    Reset(&k);
    Reset(&e);
    ValueCopy(&k, key);
    ValueCopy(&e, entry);
    entries->emplace_back(k, e);
    return StatusOk;
}

Status ValueGetMapEntry(const Value* map, const Value* key, Value* entry)
{
    if (!map || !key || !entry)
        return StatusInvalidParameter;
    if (map->type != ValueMap)
        return StatusFailed;
    for (const auto& existing : *AsMap(map))
        if (StringEquals(&existing.first, key))
            return ValueCopy(entry, &existing.second);
    // StatusFailed means the value is not a map, and StatusNotFound means the key is absent.
    return StatusNotFound;
}

Status ValueMapCount(const Value* map, UINT* count)
{
    if (!map || !count)
        return StatusInvalidParameter;
    if (map->type != ValueMap)
        return StatusFailed;
    *count = static_cast<UINT>(AsMap(map)->size());
    return StatusOk;
}

Status ValueMapEntryAt(const Value* map, UINT index, Value* key, Value* entry)
{
    if (!map || !key || !entry)
        return StatusInvalidParameter;
    if (map->type != ValueMap)
        return StatusFailed;
    const MapEntries* entries = AsMap(map);
    // An index at or past ValueMapCount gives StatusNotFound. Otherwise both the key and the entry
    // are copied out, and the caller owns the copies.
    if (index >= entries->size())
        return StatusNotFound;
    ValueCopy(key, &(*entries)[index].first);
    return ValueCopy(entry, &(*entries)[index].second);
}

} // namespace HtmlKit
