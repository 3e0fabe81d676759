# Header-only Boost and Loki from Debian, each exposed through a folder that holds
# only a link to it (never /usr/include itself: it holds Linux headers).
set(DEP_INCLUDE_DIR ${CMAKE_BINARY_DIR}/dep-include)
file(MAKE_DIRECTORY ${DEP_INCLUDE_DIR})
foreach(dep boost loki)
  if(NOT EXISTS /usr/include/${dep})
    message(FATAL_ERROR "/usr/include/${dep} is missing: run scripts/setup.sh")
  endif()
  file(CREATE_LINK /usr/include/${dep} ${DEP_INCLUDE_DIR}/${dep} SYMBOLIC)
endforeach()
add_library(thirdparty_headers INTERFACE)
target_include_directories(thirdparty_headers SYSTEM INTERFACE ${DEP_INCLUDE_DIR})
target_compile_definitions(thirdparty_headers INTERFACE BOOST_ALL_NO_LIB BOOST_USE_WINDOWS_H)

# pugixml, compiled from Debian's source package.
if(NOT PUGIXML_SOURCE_DIR)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/fetch-pugixml.sh
                  OUTPUT_VARIABLE PUGIXML_SOURCE_DIR OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE fetch_result)
  if(NOT fetch_result EQUAL 0)
    message(FATAL_ERROR "pugixml source not found: run scripts/setup.sh")
  endif()
  set(PUGIXML_SOURCE_DIR ${PUGIXML_SOURCE_DIR} CACHE PATH "Folder of pugixml.cpp")
endif()
add_library(pugixml STATIC ${PUGIXML_SOURCE_DIR}/pugixml.cpp)
target_include_directories(pugixml SYSTEM PUBLIC ${PUGIXML_SOURCE_DIR})
target_compile_definitions(pugixml PUBLIC PUGIXML_WCHAR_MODE)
