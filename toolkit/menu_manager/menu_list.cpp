/*
 * Registers MenuList, including BankMenu, which the header only declares.
 */
#include "toolkit/menu_manager/menu_list.h"

#include "toolkit/bank/bank_menu.h"

SY_REGISTER_TYPE(DrovaneTools::Menus::MenuList);
