# Boost.Regex, header-only (1.76 or later), for the keyword patterns. Only a folder holding a link to
# Boost's own folder is put on the include path, never the host's /usr/include, whose C and C++
# headers would shadow the cross compiler's. Debian's libboost1.81-dev puts them in /usr/include/boost.
set(QVT_BOOST_ROOT /usr/include CACHE PATH "Folder that holds boost/regex.hpp (header-only Boost.Regex, 1.76 or later)")
if(NOT EXISTS ${QVT_BOOST_ROOT}/boost/regex.hpp)
    message(FATAL_ERROR "No boost/regex.hpp in ${QVT_BOOST_ROOT}: run scripts/setup (apt-get install libboost1.81-dev)")
endif()
set(_qvt_boost_include ${CMAKE_BINARY_DIR}/boost_include)
file(MAKE_DIRECTORY ${_qvt_boost_include})
file(CREATE_LINK ${QVT_BOOST_ROOT}/boost ${_qvt_boost_include}/boost SYMBOLIC)

# Link target qvt_boost_regex: the include path and the engine's limits. Every file that includes
# the regex headers must see the same limits, so they are set here once.
add_library(qvt_boost_regex INTERFACE)
target_include_directories(qvt_boost_regex SYSTEM INTERFACE ${_qvt_boost_include})
