// The stored layouts of the program's windows, kept as resources inside the
// executable under the window's class name.
#pragma once

#include <string>
#include <vector>

namespace mf {

struct ControlLayout {
  std::string kind;  // "string grid" or "push button"
  std::string name;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::string caption;
  int tab_order = -1;
  std::string on_click;
  int col_count = 0;  // string grid only
  int row_count = 0;
};

struct FormLayout {
  std::string name;
  int left = 0;
  int top = 0;
  int width = 0;  // client area
  int height = 0;
  std::string caption;
  std::vector<ControlLayout> controls;  // in creation order, bottom-most first
};

// The stored layout of the window class class_name. Raises EResNotFound when
// the executable holds none, Exception when it cannot be read.
FormLayout LoadFormLayout(const std::string& class_name);

}  // namespace mf
