graph [
  node [ id 1 ]
  node [ id "1.5" ]
  edge [ source 1.5 target 1 ]
]
