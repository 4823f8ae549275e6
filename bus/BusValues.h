#pragma once
// Values between D-Bus messages and automation Variants. Object references
// travel as object paths of this server ("/" for Nothing). A value of the
// wrong D-Bus type, a string beyond the limit or a path of no visible object
// raises BusError, which the server answers with the error it names.
#include <QDBusVariant>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

#include "automation/Variant.h"

namespace bus {

struct BusError {
  QString name;     // a D-Bus error name
  QString message;
};
[[noreturn]] void Fail(const char* name, const QString& message);

using PathResolver = std::function<automation::ObjectRef(const QString& path)>;
using ObjectExporter = std::function<QString(const automation::ObjectRef& object)>;

// A value sent for something declared as `declared` (Empty: a Variant). The
// D-Bus type must fit: integers for Integer and Long (the member converts
// and checks the range), any number for Single and Double, a boolean for
// Boolean, a string for String, a path for an object. A Variant takes any
// plain value; an empty array of variants stands for an argument left out.
automation::Variant FromBus(const QVariant& value, automation::VariantType declared, const QString& member,
                            const PathResolver& resolve);
// The elements of an "av" argument.
std::vector<automation::Variant> FromBusList(const QVariant& value, const QString& member, const PathResolver& resolve);

// A result as the declared D-Bus type (Empty: a variant of the value's own type).
QVariant ToBus(const automation::Variant& value, automation::VariantType declared, const ObjectExporter& exportObject);
QDBusVariant ToBusVariant(const automation::Variant& value, const ObjectExporter& exportObject);

}  // namespace bus
