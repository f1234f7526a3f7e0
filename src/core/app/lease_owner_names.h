#pragma once

namespace raz {

// The one-time owner-name migration of the first sign-on: in every company's
// registrations, a lease (PlateTagCode "L" with OwnCheck "Y") names the
// lessee as owner 1, Own1LastName from InsAgent and Own1FirstName from
// LeaseFirstName, as a registration keyed today does when it is posted.
// A company whose table cannot be read is logged and skipped.
class TLeaseOwnerNames {
public:
    // Returns how many registrations were changed.
    static int Migrate();
};

} // namespace raz
