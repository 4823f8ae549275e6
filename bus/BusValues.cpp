/*
 * Carries values between the bus and the automation Variant in both directions. Incoming values
 * are sorted into a family by their Qt meta type, checked against the member's declared type, then
 * converted by what they are. Outgoing values follow the declared type, or their own type when a
 * Variant is declared. D-Bus has no null, so an empty array of variants stands for a missing value
 * both ways. Refused input leaves as a BusError, so a caller gets either a whole result or an
 * exception.
 */
#include "bus/BusValues.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QMetaType>
#include <cmath>
#include <limits>

#include "automation/Object.h"
#include "bus/BusNames.h"

namespace bus {

using automation::Variant;
using automation::VariantType;

// Leaves by exception, and the callers count on that: Natural ends in this call with no value to
// return, and FromBus goes straight on to convert once its checks have passed.
void Fail(const char* name, const QString& message) { throw BusError{QString::fromLatin1(name), message}; }

namespace {

// Boxed is a value inside a D-Bus variant, Missing is the empty array of variants, and Other
// collects what Natural refuses.
enum class Family { Boolean, Whole, Real, Text, Path, Boxed, Missing, Other };

bool IsEmptyVariantArray(const QVariant& value) {
  if (value.metaType() != QMetaType::fromType<QDBusArgument>()) return false;
  const QDBusArgument argument = qvariant_cast<QDBusArgument>(value);
  // The signature is compared before the array is opened, so a struct, a map or an array of
  // another type is turned down unopened.
  if (argument.currentSignature() != QLatin1String("av")) return false;
  argument.beginArray();
  const bool empty = argument.atEnd();
  argument.endArray();
  return empty;
}

// The built-in types have constant ids and fit a switch. The D-Bus types get theirs at run time,
// so they are compared as meta types afterwards. An array of variants that has elements ends as
// Other.
Family FamilyOf(const QVariant& value) {
  switch (value.metaType().id()) {
    case QMetaType::Bool: return Family::Boolean;
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return Family::Whole;
    case QMetaType::Double: return Family::Real;
    case QMetaType::QString: return Family::Text;
    default: break;
  }
  if (value.metaType() == QMetaType::fromType<QDBusObjectPath>()) return Family::Path;
  if (value.metaType() == QMetaType::fromType<QDBusVariant>()) return Family::Boxed;
  if (IsEmptyVariantArray(value)) return Family::Missing;
  return Family::Other;
}

const char* TypeName(VariantType type) {
  switch (type) {
    case VariantType::Boolean: return "a boolean (b)";
    case VariantType::Integer: return "an integer (n)";
    case VariantType::Long: return "an integer (i)";
    case VariantType::Single:
    case VariantType::Double: return "a number (d)";
    case VariantType::String: return "a string (s)";
    case VariantType::Object: return "an object path (o)";
    default: return "a variant (v)";
  }
}

// Picks the narrowest result that holds the number: 16 bits for a short or a byte, else 32 bits,
// else a double. An unsigned short of 40000 becomes a 32-bit value, and 3000000000 becomes
// 3000000000.0. Beyond 2^53 a double may round.
Variant Whole(const QVariant& value) {
  if (value.metaType().id() == QMetaType::Short) return Variant(static_cast<std::int16_t>(value.toInt()));
  if (value.metaType().id() == QMetaType::UChar) return Variant(static_cast<std::int16_t>(value.toUInt()));
  // Unsigned 64-bit numbers are handled apart because their upper half does not fit the signed
  // type used below.
  if (value.metaType().id() == QMetaType::ULongLong) {
    const qulonglong number = value.toULongLong();
    if (number <= static_cast<qulonglong>(std::numeric_limits<std::int32_t>::max()))
      return Variant(static_cast<std::int32_t>(number));
    return Variant(static_cast<double>(number));
  }
  const qlonglong number = value.toLongLong();
  if (number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max())
    return Variant(static_cast<std::int32_t>(number));
  return Variant(static_cast<double>(number));
}

Variant Text(const QVariant& value, const QString& member) {
  const QString text = value.toString();
  // UTF-8 takes at most three bytes per UTF-16 unit, so only long texts need counting.
  if (static_cast<std::size_t>(text.size()) > kMaxStringBytes / 3) {
    // The length alone cannot decide here: plain ASCII takes one byte per unit and may still fit.
    // The encoded bytes are kept for the result, so the text is encoded once.
    const QByteArray bytes = text.toUtf8();
    if (static_cast<std::size_t>(bytes.size()) > kMaxStringBytes) {
      Fail(kLimitsExceeded,
           QStringLiteral("%1: a string argument may hold at most %2 bytes").arg(member).arg(kMaxStringBytes));
    }
    return Variant(bytes.toStdString());
  }
  return Variant(text.toStdString());
}

// A plain value as the Variant it naturally is.
Variant Natural(const QVariant& value, Family family, const QString& member, const PathResolver& resolve) {
  switch (family) {
    case Family::Boolean: return Variant(value.toBool());
    case Family::Whole: return Whole(value);
    case Family::Real: return Variant(value.toDouble());
    case Family::Text: return Text(value, member);
    case Family::Path: return Variant(resolve(qvariant_cast<QDBusObjectPath>(value).path()));
    case Family::Missing: return Variant::Missing();
    default: break;
  }
  Fail(kInvalidArgs, QStringLiteral("%1: only plain values (b, n, i, d, s, o and the like) cross the bus, not %2")
                         .arg(member, QString::fromLatin1(value.metaType().name())));
}

// Whether the type is a definite one rather than a Variant.
bool Declared(VariantType type) {
  return type != VariantType::Empty && type != VariantType::Missing && type != VariantType::Null;
}

// Tells only whether the family suits the declared type, not the range or width. A whole number is
// accepted for a declared Double, and Natural still hands it on as a whole number.
bool Fits(VariantType declared, Family family) {
  switch (declared) {
    case VariantType::Boolean: return family == Family::Boolean;
    case VariantType::Integer:
    case VariantType::Long: return family == Family::Whole;
    case VariantType::Single:
    case VariantType::Double: return family == Family::Whole || family == Family::Real;
    case VariantType::String: return family == Family::Text;
    case VariantType::Object: return family == Family::Path;
    default: return true;
  }
}

}  // namespace

// Opens at most one box, then checks and converts the content. For a declared Long, a boxed 5
// passes, a boxed text is refused, and a boxed empty array gives Missing. The same empty array
// without a box is refused there, because Fits accepts Missing only where no definite type is
// declared.
Variant FromBus(const QVariant& value, VariantType declared, const QString& member, const PathResolver& resolve) {
  Family family = FamilyOf(value);
  QVariant inner = value;
  if (family == Family::Boxed) {
    inner = qvariant_cast<QDBusVariant>(value).variant();
    family = FamilyOf(inner);
    if (family == Family::Boxed) Fail(kInvalidArgs, QStringLiteral("%1: a variant inside a variant").arg(member));
    // A declared Variant (and an optional argument) takes whatever the box holds.
    if (!Declared(declared) || family == Family::Missing) return Natural(inner, family, member, resolve);
  }
  if (!Fits(declared, family)) {
    Fail(kInvalidArgs, QStringLiteral("%1 takes %2, not %3")
                           .arg(member, QString::fromLatin1(TypeName(declared)),
                                QString::fromLatin1(inner.metaType().name())));
  }
  return Natural(inner, family, member, resolve);
}

std::vector<Variant> FromBusList(const QVariant& value, const QString& member, const PathResolver& resolve) {
  if (value.metaType() != QMetaType::fromType<QDBusArgument>() ||
      qvariant_cast<QDBusArgument>(value).currentSignature() != QLatin1String("av")) {
    Fail(kInvalidArgs, QStringLiteral("%1: the arguments go as an array of variants (av)").arg(member));
  }
  // Nothing may raise while the array is open: an argument left inside one
  // leaks its reader. So the elements are read first, then converted.
  const QDBusArgument argument = qvariant_cast<QDBusArgument>(value);
  std::vector<QDBusVariant> elements;
  argument.beginArray();
  // Reads one element past the limit at most, which is enough to tell that the list is too long
  // without unpacking the rest. With a limit of 3, the fourth element ends the loop and the check
  // below raises.
  while (!argument.atEnd() && elements.size() <= kMaxArguments) {
    QDBusVariant element;
    argument >> element;
    elements.push_back(element);
  }
  argument.endArray();
  if (elements.size() > kMaxArguments) {
    Fail(kLimitsExceeded,
         QStringLiteral("%1: at most %2 arguments").arg(member).arg(kMaxArguments));
  }
  std::vector<Variant> list;
  for (const QDBusVariant& element : elements) {
    // Each element is wrapped again so that FromBus sees a box with no declared type and takes the
    // content as it is. A box within that box still raises.
    list.push_back(FromBus(QVariant::fromValue(element), VariantType::Empty, member, resolve));
  }
  return list;
}

namespace {

// The counterpart of IsEmptyVariantArray: sent back as an argument, this value is read as Missing.
// The element type must be given, since an empty array has no element to take its signature from.
QVariant NothingValue() {
  QDBusArgument empty;
  empty.beginArray(QMetaType::fromType<QDBusVariant>());
  empty.endArray();
  return QVariant::fromValue(empty);
}

}  // namespace

// The value's own type picks the signature inside the box. Integer goes through an explicit short
// to stay 16 bits wide on the bus, and Single widens to a double, as D-Bus has no smaller real
// type. Empty, Null and Missing all become the empty array.
QDBusVariant ToBusVariant(const Variant& value, const ObjectExporter& exportObject) {
  switch (value.Type()) {
    case VariantType::Boolean: return QDBusVariant(value.ToBool());
    case VariantType::Integer: return QDBusVariant(QVariant::fromValue(static_cast<short>(value.ToInteger())));
    case VariantType::Long: return QDBusVariant(static_cast<int>(value.ToLong()));
    case VariantType::Single:
    case VariantType::Double: return QDBusVariant(value.ToDouble());
    case VariantType::String: return QDBusVariant(QString::fromStdString(value.ToString()));
    case VariantType::Object: return QDBusVariant(QVariant::fromValue(QDBusObjectPath(exportObject(value.ToObject()))));
    default: return QDBusVariant(NothingValue());
  }
}

// The declared type fixes the signature of the reply, so the value is converted to it whatever it
// holds.
QVariant ToBus(const Variant& value, VariantType declared, const ObjectExporter& exportObject) {
  switch (declared) {
    case VariantType::Boolean: return QVariant(value.ToBool());
    case VariantType::Integer: return QVariant::fromValue(static_cast<short>(value.ToInteger()));
    case VariantType::Long: return QVariant(static_cast<int>(value.ToLong()));
    case VariantType::Single:
    case VariantType::Double: return QVariant(value.ToDouble());
    case VariantType::String: return QVariant(QString::fromStdString(value.ToString()));
    case VariantType::Object:
      // A value that is no object reaches exportObject as null. The exporter must answer that with
      // a valid path too, since D-Bus does not allow an empty one.
      return QVariant::fromValue(QDBusObjectPath(exportObject(value.IsObject() ? value.ToObject() : nullptr)));
    default: return QVariant::fromValue(ToBusVariant(value, exportObject));
  }
}

}  // namespace bus
