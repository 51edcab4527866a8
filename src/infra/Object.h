#pragma once
// Root of every class that can be created from its qualified name.
class TObject {
 public:
  virtual ~TObject() = default;
};
