#pragma once
// Who makes the product and which release this card registers: every text on the card
// and in the welcome window that names the maker or the release comes from here.

#include <string_view>

namespace cardmaker {

inline constexpr std::string_view sProductName = "Zinth";
inline constexpr std::string_view sVersion = "1.0";
inline constexpr std::string_view sEdition = "Standard Edition";
inline constexpr std::string_view sAppTitle = "Registration Card";

inline constexpr std::string_view sCompanyName = "Zinth Software";
inline constexpr std::string_view sStreet = "418 Tamarack Row";
inline constexpr std::string_view sCityPostal = "Alderbrook, OR 97999";
inline constexpr std::string_view sCountry = "USA";
inline constexpr std::string_view sFaxNumber = "+1 (555) 010-4477";

}  // namespace cardmaker
