#pragma once

// A security descriptor in SDDL text, as Windows writes it ("O:BAD:P(A;OICI;FA;;;SY)..."), read
// for what decides who may change a file or folder. Anything it cannot read is kept as written,
// for the trust rule (folder_trust.h) to count as open to anyone.

#include <cstdint>
#include <string_view>
#include <vector>

// What an entry does to the rights it names. Allow, object allow and the conditional (callback)
// allows grant them, whatever their condition or object type. Only a plain deny takes them away:
// a conditional or object deny may not apply, and audit, alarm, label, resource-attribute,
// policy and filter entries grant nothing and take nothing away.
enum class AccessEffect { allow, deny, neither };

struct AccessEntry {
  AccessEffect kind;
  std::string_view flags;  // pairs of letters: "OICIIO"
  std::uint32_t rights;    // the access mask
  std::string_view sid;    // as written: an alias ("BU") or "S-1-..."
};

struct SecurityText {
  std::vector<std::string_view> owners;  // as written; Windows writes one
  // No access control list at all ("D:NO_ACCESS_CONTROL", or none written), which lets anyone
  // do anything.
  bool open_to_all = false;
  std::vector<AccessEntry> entries;  // the access control list's, in order
  // What could not be read, as written: an entry ("(A;;ZZ;;;WD)", or from its "(" on where it
  // never closes), a section out of place ("D:"), a flag or a text between entries.
  std::vector<std::string_view> unreadable;
};

// Reads the owner, the access control list ("D:") and the system access control list ("S:"),
// whose entries only log or label and are read only to find what cannot be. Windows writes the
// sections in the order O, G, D, S, each once. An entry ends at the bracket that closes its own
// "(", brackets and double-quoted text inside its condition taken as they come.
SecurityText read_sddl(std::string_view sddl);
