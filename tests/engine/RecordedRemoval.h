#pragma once

#include "engine/CreateProductFinder.h"

#include <boost/noncopyable.hpp>

#include <string>
#include <vector>

// A finder of one product whose callbacks record what Find and Remove report.
struct RecordedRemoval : boost::noncopyable {
    explicit RecordedRemoval(ProductID id);

    // Find, then Remove; returns the uninstall error code that Remove threw, or 0.
    unsigned long FindAndRemove();

    RemovalTool::ProductFinderRef finder;
    std::vector<std::wstring> states;
    int completions = 0;
    bool removed = false;
    RemovalTool::FailureMap failures;
};
