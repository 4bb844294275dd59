#pragma once

namespace corvantia {

class COutlines;
class DigitizePoint;

/// The point where the object's sewing begins, and the point where it ends; null for kinds without them.
/// Runs and vector objects keep the two under swapped accessors (their entry accessor answers the point where
/// they end), so whoever moves where an object starts or ends goes through these.
DigitizePoint* SewingStartPoint(COutlines& object);
DigitizePoint* SewingEndPoint(COutlines& object);

} // namespace corvantia
