graph [
