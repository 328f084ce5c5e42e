#pragma once

// QV_FIELD: one field of a value class, with its getter and setter.
//
//     class QWOLProxy {
//         QV_FIELD(qint32, id, setId) = 0;
//         QV_FIELD(QString, host, setHost);
//         QV_FIELD(quint16, port, setPort) = 1444;
//     public:
//         ...
//     };
//
// expands to a public getter named as the field, a public setter that takes
// the value by value and moves it in, and the private member m_<field>, whose
// default initializer may follow the macro. Numbers, bools and enums are
// returned by value, everything else (QString, QStringList, QDateTime, lists)
// by const reference. The macro leaves the class in private access: write
// "public:" before any member that follows it.
//
// Write a setter by hand (and use a plain member) where it must do more than
// store the value, e.g. also set an <field>IsSet flag.

#include <type_traits>
#include <utility>

namespace veltrano::data::detail {

template <typename T>
using FieldGetter = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

} // namespace veltrano::data::detail

#define QV_FIELD(Type, name, setter)                                                   \
public:                                                                                \
    ::veltrano::data::detail::FieldGetter<Type> name() const { return m_##name; }      \
    void setter(Type value) { m_##name = std::move(value); }                           \
                                                                                       \
private:                                                                               \
    Type m_##name
