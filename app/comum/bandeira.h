#pragma once
// A flag cleared for the life of a block and given back its value however
// the block is left (a quick-search flag left cleared would turn that quick
// search off for the rest of the run).
class BandeiraSuspensa {
 public:
  explicit BandeiraSuspensa(bool& bandeira) : bandeira_(bandeira), antes_(bandeira) { bandeira_ = false; }
  ~BandeiraSuspensa() { bandeira_ = antes_; }
  BandeiraSuspensa(const BandeiraSuspensa&) = delete;
  BandeiraSuspensa& operator=(const BandeiraSuspensa&) = delete;

 private:
  bool& bandeira_;
  bool antes_;
};
