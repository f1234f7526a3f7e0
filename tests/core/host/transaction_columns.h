#pragma once

#include "host/value_record.h"

namespace raz::test {

// Empty in-memory records with the message columns of the registration/title
// table and the inquiry table, typed as those tables store them.
ValueRecord regtRecord();
ValueRecord inquiryRecord();

} // namespace raz::test
