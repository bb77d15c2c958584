#ifndef GRCPARAMLIST_H
#define GRCPARAMLIST_H

class GComponentPos;
class GComponentSize;
class GRcToken;
class GRcTokenizer;

// The "( entry , entry ... )" list that every resource definition opens with:
// the constructor reads the "(" (code 14 when it is missing), next() gives the
// first token of each entry and null at the ")".
class GRcParamList
{
public:
  enum Separators { CommasBetween, NoCommas };

  explicit GRcParamList(GRcTokenizer& tokenizer, Separators separators = CommasBetween);

  // The next entry's first token, valid until the tokenizer reads again;
  // commas between entries are passed over where the list has them.
  const GRcToken* next();

  // Makes next() give this token (just read, still valid) again, for an
  // entry that ended where the following one began.
  void giveBack(const GRcToken& token) { pending = &token; }

  // Reads the value of XPOS, YPOS, WIDTH or HEIGHT when the key is one of
  // them: each may be given once, and a size must be positive. False for any
  // other key, which is left to the caller.
  static bool ReadPlacement(GRcTokenizer& tokenizer, const GRcToken& key, GComponentPos& pos, GComponentSize& size);

private:
  GRcTokenizer& tokenizer;
  const bool commas;
  const GRcToken* pending = nullptr;
};

#endif
