/*
 * Holds the save format as compile-time tables: a member table and a class name are joined into
 * one ClassLayout per serialized class. EncodeSave passes these layouts to the writer and then
 * writes the values by hand, so the row order here and the order of its writes must change
 * together.
 */
#pragma once
// The type names and class layouts of the save file. Writer and reader share
// them, so what one writes is exactly what the other accepts.

#include <string_view>

#include "state/save/NrbfFormat.h"

namespace zb::save_schema {

using nrbf::BinaryType;
using nrbf::ClassLayout;
using nrbf::MemberLayout;
using nrbf::PrimitiveType;

inline constexpr std::string_view kLibraryName = "ZimbleBombs, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kRecordClassName = "EstadoJuego+DatosAGuardar";
inline constexpr std::string_view kLevelClassName = "Level";
inline constexpr std::string_view kLevelArrayTypeName = "Level[]";
// The `1 is the number of type arguments, and the inner brackets hold the argument's name with its
// assembly. That assembly text repeats kLibraryName, so the two must stay equal.
inline constexpr std::string_view kLevelListClassName =
    "System.Collections.Generic.List`1[[Level, ZimbleBombs, Version=1.0.0.0, Culture=neutral, "
    "PublicKeyToken=null]]";

// The last column names the type of a class member and is empty for primitives. The two list rows
// are written as references only; the lists themselves follow as separate records.
inline constexpr MemberLayout kRecordMembers[] = {
    {"muteMusic", BinaryType::Primitive, PrimitiveType::Boolean, {}},
    {"muteSfx", BinaryType::Primitive, PrimitiveType::Boolean, {}},
    {"levels", BinaryType::SystemClass, PrimitiveType::None, kLevelListClassName},
    {"nextPromo", BinaryType::Primitive, PrimitiveType::Int32, {}},
    {"notificationsEnabled", BinaryType::Primitive, PrimitiveType::Boolean, {}},
    {"levelKeys", BinaryType::Primitive, PrimitiveType::Int32, {}},
    {"concurrentDays", BinaryType::Primitive, PrimitiveType::Int32, {}},
    {"lastConnection", BinaryType::Primitive, PrimitiveType::DateTime, {}},
    {"totalScore", BinaryType::Primitive, PrimitiveType::Int32, {}},
    {"keyLevelsUnlocked", BinaryType::SystemClass, PrimitiveType::None, kLevelListClassName},
};

// `_items` refers to an array as long as the capacity, while `_size` counts the used slots. Five
// Adds to a new list give capacity 8, `_size` 5 and `_version` 5, and the array ends in three
// nulls.
inline constexpr MemberLayout kLevelListMembers[] = {
    {"_items", BinaryType::Class, PrimitiveType::None, kLevelArrayTypeName},
    {"_size", BinaryType::Primitive, PrimitiveType::Int32, {}},
    {"_version", BinaryType::Primitive, PrimitiveType::Int32, {}},
};

inline constexpr MemberLayout kLevelMembers[] = {
    {"numWorld", BinaryType::Primitive, PrimitiveType::Int32, {}},
    {"numLevel", BinaryType::Primitive, PrimitiveType::Int32, {}},
    {"numStars", BinaryType::Primitive, PrimitiveType::Int32, {}},
    {"highScore", BinaryType::Primitive, PrimitiveType::Int32, {}},
};

inline constexpr ClassLayout kRecordClass{kRecordClassName, kRecordMembers};
inline constexpr ClassLayout kLevelListClass{kLevelListClassName, kLevelListMembers};
inline constexpr ClassLayout kLevelClass{kLevelClassName, kLevelMembers};

}  // namespace zb::save_schema
