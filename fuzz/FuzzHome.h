#pragma once
// A private HOME for a fuzz target, so that recent lists and settings never
// touch the user's own; downloads go to a proxy that refuses at once.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string FuzzFolder(const char* name) {
  static const std::string dir = [name] {
    auto d =
        std::filesystem::temp_directory_path() / (std::string("ferrolune_") + name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d / "home" / ".config");
    ::setenv("HOME", (d / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (d / "home" / ".config").c_str(), 1);
    for (const char* proxy : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
      ::setenv(proxy, "http://127.0.0.1:9", 1);
    ::unsetenv("no_proxy");
    ::unsetenv("NO_PROXY");
    return d.string();
  }();
  return dir;
}
