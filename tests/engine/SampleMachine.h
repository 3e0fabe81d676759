#pragma once

#include "engine/CreateProductFinder.h"

#include "SampleProduct.h"

#include <string>
#include <vector>

// Expectations shared by the tests that run a finder on the sample machine.
namespace SampleMachine {

// The fixture's folder entries (and folders) in the order a finder must list them:
// folders in code-unit order, each after its contents; then the two shortcuts. Within
// one folder the file system's enumeration order decides, so blocks are compared as sets.
void ExpectFilesInFinderOrder(const Fixtures::SampleProduct& product, const std::vector<std::wstring>& found);

// The fixture's keys under the roots a finder searches, as it reports them.
std::vector<std::wstring> ExpectedKeyTexts(const Fixtures::SampleProduct& product);

// Every entry path that starts with an entry ending in "\" stands before it.
void ExpectChildrenBeforeParents(const std::vector<std::wstring>& entries, wchar_t separator);

}  // namespace SampleMachine
