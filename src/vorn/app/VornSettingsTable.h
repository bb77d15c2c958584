#ifndef VORNSETTINGSTABLE_H
#define VORNSETTINGSTABLE_H

#include <climits>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "quor/primitives/GString.h"
#include "quor/util/GSectionBag.h"

// One table per settings group drives its reading, its writing and its
// defaults: a row names the key, the field, the default and, for a number,
// the range. The settings file is anybody's to edit, so a number is brought
// into its range when read; a choice out of range (an unknown mode or
// type) keeps the field instead, since no neighbouring choice means what
// was meant. A missing or malformed entry keeps the field as it is.
//
// Rows are made with Flag, Number, Choice and Text below, which take the
// field as a template argument: Number<&Group::field>("key", 64, 1, 1024).
template <class Group>
struct VornSetting {
  enum Kind : unsigned char { FLAG, NUMBER, CHOICE, TEXT };

  const char* key;
  Kind kind;
  // Flags, numbers and choices as an int; texts through the member.
  int (*get)(const Group&);
  void (*set)(Group&, int);
  GString Group::*text;
  int def;
  const char* defText;
  int lower;
  int upper;

  void setDefault(Group& group) const
  {
    if (kind == TEXT)
      group.*text = defText;
    else
      set(group, def);
  }

  void read(const GSectionBag& ini, const GString& section, Group& group) const
  {
    switch (kind) {
    case FLAG:
      set(group, ini.getBool(section, key, get(group) != 0) ? 1 : 0);
      break;
    case NUMBER:
      set(group, ini.getInt(section, key, lower, upper, get(group)));
      break;
    case CHOICE: {
      const int v = ini.getInt(section, key, get(group));
      if (v >= lower && v <= upper)
        set(group, v);
      break;
    }
    case TEXT:
      group.*text = ini.getString(section, key, group.*text);
      break;
    }
  }

  void write(GSectionBag& ini, const GString& section, const Group& group, bool doWrite) const
  {
    switch (kind) {
    case FLAG:
      ini.putBool(section, key, get(group) != 0, doWrite);
      break;
    case NUMBER:
    case CHOICE:
      ini.putInt(section, key, get(group), doWrite);
      break;
    case TEXT:
      ini.putString(section, key, group.*text, doWrite);
      break;
    }
  }
};

namespace vornsettings {

template <class G, class T>
G GroupOf(T G::*);

template <auto Field>
using GroupOfField = decltype(GroupOf(Field));

}  // namespace vornsettings

template <auto Field>
constexpr VornSetting<vornsettings::GroupOfField<Field>> Flag(const char* key, bool def)
{
  using G = vornsettings::GroupOfField<Field>;
  return {key,
          VornSetting<G>::FLAG,
          [](const G& g) { return g.*Field ? 1 : 0; },
          [](G& g, int v) { g.*Field = v != 0; },
          nullptr,
          def ? 1 : 0,
          nullptr,
          0,
          1};
}

namespace vornsettings {

template <auto Field>
constexpr VornSetting<GroupOfField<Field>> Ranged(typename VornSetting<GroupOfField<Field>>::Kind kind, const char* key,
                                                  int def, int lower, int upper)
{
  using G = GroupOfField<Field>;
  using T = std::remove_reference_t<decltype(std::declval<G&>().*Field)>;
  return {key,
          kind,
          [](const G& g) { return static_cast<int>(g.*Field); },
          [](G& g, int v) { g.*Field = static_cast<T>(v); },
          nullptr,
          def,
          nullptr,
          lower,
          upper};
}

}  // namespace vornsettings

// A number of any integer type: its range must lie within the type's.
template <auto Field>
constexpr VornSetting<vornsettings::GroupOfField<Field>> Number(const char* key, int def, int lower = INT_MIN,
                                                                int upper = INT_MAX)
{
  return vornsettings::Ranged<Field>(VornSetting<vornsettings::GroupOfField<Field>>::NUMBER, key, def, lower, upper);
}

// An enumeration whose values run from 0 to last.
template <auto Field>
constexpr VornSetting<vornsettings::GroupOfField<Field>> Choice(const char* key, int def, int last)
{
  return vornsettings::Ranged<Field>(VornSetting<vornsettings::GroupOfField<Field>>::CHOICE, key, def, 0, last);
}

// One element of an array of choices, as the sort keys are kept.
template <auto Field, int Index>
constexpr VornSetting<vornsettings::GroupOfField<Field>> ChoiceAt(const char* key, int def, int last)
{
  using G = vornsettings::GroupOfField<Field>;
  using T = std::remove_reference_t<decltype((std::declval<G&>().*Field)[Index])>;
  return {key,
          VornSetting<G>::CHOICE,
          [](const G& g) { return static_cast<int>((g.*Field)[Index]); },
          [](G& g, int v) { (g.*Field)[Index] = static_cast<T>(v); },
          nullptr,
          def,
          nullptr,
          0,
          last};
}

template <auto Field>
constexpr VornSetting<vornsettings::GroupOfField<Field>> Text(const char* key, const char* def)
{
  using G = vornsettings::GroupOfField<Field>;
  return {key, VornSetting<G>::TEXT, nullptr, nullptr, Field, 0, def, 0, 0};
}

// Whole tables, in their order.
template <class Group, size_t N>
void ReadSettings(const VornSetting<Group> (&rows)[N], const GSectionBag& ini, const GString& section, Group& group)
{
  for (const VornSetting<Group>& row : rows)
    row.read(ini, section, group);
}

template <class Group, size_t N>
void WriteSettings(const VornSetting<Group> (&rows)[N], GSectionBag& ini, const GString& section, const Group& group,
                   bool doWrite)
{
  for (const VornSetting<Group>& row : rows)
    row.write(ini, section, group, doWrite);
}

template <class Group, size_t N>
void SetDefaultSettings(const VornSetting<Group> (&rows)[N], Group& group)
{
  for (const VornSetting<Group>& row : rows)
    row.setDefault(group);
}

#endif
