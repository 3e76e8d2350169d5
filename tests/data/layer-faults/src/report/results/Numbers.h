#pragma once
#include "report/Files.h"
#include "numeric/Nothing.h"
